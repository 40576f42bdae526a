#include "platform/gtk/permission_answers.hpp"
#include "platform/gtk/webkit_permissions.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace brimlake::gtk {
namespace {

namespace fs = std::filesystem;

class PermissionAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("brimlake-answers-" + std::to_string(getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // In a profile folder that does not exist yet, as on a first run.
  [[nodiscard]] std::string file() const { return (folder_ / "profile" / "permissions").string(); }

  fs::path folder_;
};

TEST_F(PermissionAnswersTest, AnAnswerIsKeptPerOriginAndKindAndReadByALaterRun) {
  PermissionAnswers answers(file());
  EXPECT_EQ(answers.find("https://app.example", "notifications"), std::nullopt);
  ASSERT_TRUE(
      answers.remember("https://app.example", "notifications", PermissionAnswer::Allow).ok());
  ASSERT_TRUE(answers.remember("https://app.example", "geolocation", PermissionAnswer::Block).ok());
  ASSERT_TRUE(answers.remember("http://[::1]:8080", "notifications", PermissionAnswer::Block).ok());

  const PermissionAnswers later(file());
  EXPECT_EQ(later.find("https://app.example", "notifications"), PermissionAnswer::Allow);
  EXPECT_EQ(later.find("https://app.example", "geolocation"), PermissionAnswer::Block);
  EXPECT_EQ(later.find("https://app.example", "camera"), std::nullopt);
  EXPECT_EQ(later.find("https://other.example", "notifications"), std::nullopt);
  EXPECT_EQ(later.find("http://[::1]:8080", "notifications"), PermissionAnswer::Block);
  EXPECT_EQ(later.origins("notifications", PermissionAnswer::Allow),
            std::vector<std::string>{"https://app.example"});
  EXPECT_EQ(later.origins("notifications", PermissionAnswer::Block),
            std::vector<std::string>{"http://[::1]:8080"});
  EXPECT_TRUE(later.origins("camera", PermissionAnswer::Allow).empty());
}

TEST_F(PermissionAnswersTest, ANewAnswerReplacesTheOldOneAndLeavesNoTemporaryFileBehind) {
  PermissionAnswers answers(file());
  ASSERT_TRUE(answers.remember("https://app.example", "camera", PermissionAnswer::Block).ok());
  ASSERT_TRUE(answers.remember("https://app.example", "camera", PermissionAnswer::Allow).ok());
  EXPECT_EQ(answers.find("https://app.example", "camera"), PermissionAnswer::Allow);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(file()).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"permissions"});
}

TEST_F(PermissionAnswersTest, ADamagedFileHoldsNoAnswersAndTheNextAnswerReplacesIt) {
  fs::create_directories(fs::path(file()).parent_path());
  std::ofstream(file()) << "[notifications\nhttps://app.example=allow\n\xff\xfe";
  PermissionAnswers answers(file());
  EXPECT_EQ(answers.find("https://app.example", "notifications"), std::nullopt);
  ASSERT_TRUE(
      answers.remember("https://app.example", "notifications", PermissionAnswer::Block).ok());
  EXPECT_EQ(answers.find("https://app.example", "notifications"), PermissionAnswer::Block);
}

TEST_F(PermissionAnswersTest, UnknownValuesAreNoAnswer) {
  fs::create_directories(fs::path(file()).parent_path());
  std::ofstream(file()) << "[notifications]\nhttps://app.example=maybe\n";
  EXPECT_EQ(PermissionAnswers(file()).find("https://app.example", "notifications"), std::nullopt);
}

TEST_F(PermissionAnswersTest, WithoutAFileNothingIsKept) {
  PermissionAnswers answers("");
  EXPECT_TRUE(
      answers.remember("https://app.example", "notifications", PermissionAnswer::Allow).ok());
  EXPECT_EQ(answers.find("https://app.example", "notifications"), std::nullopt);
}

TEST_F(PermissionAnswersTest, InMemoryAnswersAreSharedByTheCopiesAndWriteNoFile) {
  PermissionAnswers answers = PermissionAnswers::in_memory();
  const PermissionAnswers copy = answers;
  EXPECT_TRUE(
      answers.remember("https://app.example", "notifications", PermissionAnswer::Allow).ok());
  EXPECT_EQ(copy.find("https://app.example", "notifications"), PermissionAnswer::Allow);
  EXPECT_EQ(copy.origins("notifications", PermissionAnswer::Allow),
            std::vector<std::string>{"https://app.example"});
  EXPECT_EQ(PermissionAnswers::in_memory().find("https://app.example", "notifications"),
            std::nullopt);
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(PermissionAnswersTest, AFailedWriteIsReported) {
  fs::create_directories(file());  // a folder where the file should be
  PermissionAnswers answers(file());
  const auto saved =
      answers.remember("https://app.example", "notifications", PermissionAnswer::Allow);
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().message.find("saving the permission answers failed"), std::string::npos);
}

TEST_F(PermissionAnswersTest, ARequestForSeveralKindsIsSettledOnlyByAnswersForAllOfThem) {
  using enum PermissionAnswer;
  struct Case {
    std::vector<std::pair<const char*, PermissionAnswer>> kept;
    PermissionAsk ask;
    std::optional<PermissionAnswer> settled;
  };
  const PermissionAsk both{{"camera", "microphone"}, "use your camera and microphone"};
  const Case cases[] = {
      {{}, {{"camera"}, "use your camera"}, std::nullopt},
      {{{"camera", Allow}}, {{"camera"}, "use your camera"}, Allow},
      {{{"camera", Allow}}, both, std::nullopt},
      {{{"camera", Allow}, {"microphone", Allow}}, both, Allow},
      {{{"camera", Allow}, {"microphone", Block}}, both, Block},
      {{{"microphone", Block}}, both, Block},
      // A screen is chosen anew every time, whatever the file says.
      {{{"screen", Allow}}, {{"screen"}, "share your screen", false}, std::nullopt},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    PermissionAnswers answers(file());
    for (const auto& [kind, answer] : c.kept) {
      ASSERT_TRUE(answers.remember("https://app.example", kind, answer).ok());
    }
    EXPECT_EQ(known_answer(answers, "https://app.example", c.ask), c.settled) << c.ask.action;
    EXPECT_EQ(known_answer(answers, "https://other.example", c.ask), std::nullopt);
  }
}

}  // namespace
}  // namespace brimlake::gtk
