#include "util/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace brimlake {
namespace {

Result<int> parsed(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return fail("not a number: " + text);
  }
  return std::stoi(text);
}

Result<int> halved(int number) {
  if (number % 2 != 0) return fail("odd");
  return number / 2;
}

TEST(Result, AndThenRunsTheNextStepOnlyOnAValue) {
  struct Case {
    std::string text;
    bool ok;
    int value;
    std::string error;
  };
  const Case cases[] = {
      {"84", true, 42, ""},
      {"7", false, 0, "odd"},              // the step's own error
      {"x", false, 0, "not a number: x"},  // the first error, the step never runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int steps = 0;
    const Result<int> result = parsed(c.text).and_then([&](int number) {
      ++steps;
      return halved(number);
    });
    ASSERT_EQ(result.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(*result, c.value);
    } else {
      EXPECT_EQ(result.error().message, c.error);
    }
    EXPECT_EQ(steps, c.text == "x" ? 0 : 1);
  }
}

TEST(Result, TransformTurnsTheValueAndKeepsTheError) {
  const Result<std::string> text =
      parsed("12").transform([](int n) { return std::to_string(n * 2); });
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "24");

  bool ran = false;
  const Result<std::string> failed = parsed("").transform([&](int n) {
    ran = true;
    return std::to_string(n);
  });
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "not a number: ");
  EXPECT_FALSE(ran);

  // A step that gives nothing back makes a Result<void>.
  int seen = 0;
  const Result<void> done = parsed("5").transform([&](int n) { seen = n; });
  EXPECT_TRUE(done.ok());
  EXPECT_EQ(seen, 5);
}

TEST(Result, AnRvalueHandsItsValueOnWithoutCopying) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  const Result<int> read =
      std::move(owned).transform([](std::unique_ptr<int> value) { return *value + 1; });
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, 4);
}

TEST(ResultOfNothing, AndThenAndTransformAfterSuccessOrFailure) {
  const Result<void> success;
  const Result<void> failure = fail("no");
  int calls = 0;
  const auto next = [&]() -> Result<int> {
    ++calls;
    return 1;
  };
  EXPECT_EQ(*success.and_then(next), 1);
  EXPECT_EQ(failure.and_then(next).error().message, "no");
  EXPECT_EQ(*success.transform([] { return std::string("made"); }), "made");
  EXPECT_EQ(failure.transform([] { return 2; }).error().message, "no");
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace brimlake
