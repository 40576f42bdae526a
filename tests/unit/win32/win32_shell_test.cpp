// The real Win32 message loop.
#include "platform/win32/win32_shell.hpp"

#include <gtest/gtest.h>

#include "support/shell_loop_checks.hpp"

namespace brimlake::win32 {
namespace {

// Without a runtime: no web view is made in these tests, only the loop runs.
std::unique_ptr<Win32Shell> real_shell() {
  auto shell = Win32Shell::create(std::nullopt);
  EXPECT_TRUE(shell.ok()) << shell.error().message;
  return shell.ok() ? std::move(shell).value() : nullptr;
}

// A Win32 loop with no window runs until it is asked to end.
testing::LoopKeeper until_quit(Win32Shell& shell) {
  return {[] {}, [&shell] { shell.quit(0); }};
}

TEST(Win32Shell, AMainThreadJobThatThrowsEndsTheLoopWith101) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_throwing_job_ends_the_loop(*shell, until_quit(*shell));
}

TEST(Win32MainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthersInOrder) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_main_thread_hand_off(*shell, until_quit(*shell));
}

}  // namespace
}  // namespace brimlake::win32
