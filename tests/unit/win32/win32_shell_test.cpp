// The real Win32 message loop.
#include "platform/win32/win32_shell.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/fatal.hpp"
#include "support/shell_loop_checks.hpp"
#include "thread_windows.hpp"
#include "util/text_win32.hpp"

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

TEST(Win32Shell, AQuitMessageFromAnyoneEndsTheLoopWith0) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->run([] { PostQuitMessage(7); }), 0);
}

// A runtime whose client library fails every environment (the test library in place of the
// runtime's); the start-up's fatal path ends the loop.
TEST(Win32Shell, AWindowThatCannotBeMadeLeavesNothingAndEndsWith101) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / L"brimlake-failing-runtime";
  fs::remove_all(root);
  const WebView2Runtime runtime{root, L"120.0.2210.91"};
  fs::create_directories(webview2_client_library(runtime).parent_path());
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  fs::copy_file(fs::path(self).parent_path() / L"fake_webview2_client.dll",
                webview2_client_library(runtime));
  SetEnvironmentVariableW(L"BRIMLAKE_FAKE_CLIENT_RESULT", L"80070005");

  auto made = Win32Shell::create(runtime);
  ASSERT_TRUE(made.ok());
  Win32Shell& shell = **made;
  std::ostringstream errors;
  int windows_while_failing = -1;
  const int status = shell.run([&] {
    config::WindowDefinition definition;
    definition.url = config::RemoteAddress{"https://app.brimlake.dev/"};
    host::WebViewSetup setup;
    setup.start_url = "https://app.brimlake.dev/";
    if (auto created = shell.create_window(definition, setup); !created.ok()) {
      windows_while_failing =
          static_cast<int>(thread_windows_of_class(L"BrimlakeWindow").size() +
                           thread_windows_of_class(L"BrimlakeWebView2Host").size());
      shell.quit(host::fatal(errors, host::kSetupFailure, created.error().message));
    }
  });
  EXPECT_EQ(status, host::kFatalExitStatus);
  EXPECT_EQ(windows_while_failing, 0);
  EXPECT_EQ(errors.str(), "Failed to setup app: failed to create webview: " +
                              win32_error_text(ERROR_ACCESS_DENIED) + "\n");
  std::error_code ignored;
  fs::remove_all(root, ignored);  // the library stays loaded, so it may stay behind
}

}  // namespace
}  // namespace brimlake::win32
