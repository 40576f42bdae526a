#include "app/invoke_key.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace brimlake::app {
namespace {

TEST(InvokeKey, TwentyZ85CharactersDifferentEachTime) {
  constexpr std::string_view kAlphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  auto first = make_invoke_key();
  auto second = make_invoke_key();
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  for (const auto& key : {*first, *second}) {
    EXPECT_EQ(key.size(), kInvokeKeyLength);
    EXPECT_EQ(key.find_first_not_of(kAlphabet), std::string::npos) << key;
  }
  EXPECT_NE(*first, *second);
}

}  // namespace
}  // namespace brimlake::app
