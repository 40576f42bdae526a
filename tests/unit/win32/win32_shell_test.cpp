// The real Win32 message loop.
#include "platform/win32/win32_shell.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/fatal.hpp"

namespace brimlake::win32 {
namespace {

// Without a runtime: no web view is made in these tests, only the loop runs.
std::unique_ptr<Win32Shell> real_shell() {
  auto shell = Win32Shell::create(std::nullopt);
  EXPECT_TRUE(shell.ok()) << shell.error().message;
  return shell.ok() ? std::move(shell).value() : nullptr;
}

TEST(Win32Shell, AMainThreadJobThatThrowsEndsTheLoopWith101) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  ::testing::internal::CaptureStderr();
  const int status = shell->run(
      [&shell] { shell->main_thread().post([] { throw std::runtime_error("a bug"); }); });
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, host::kFatalExitStatus);
  EXPECT_THAT(written, ::testing::HasSubstr("a main-thread job failed: a bug\n"));
}

TEST(Win32MainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthersInOrder) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  std::vector<std::string> order;
  std::vector<bool> on_main;
  const int status = shell->run([&] {
    host::MainThread& main = shell->main_thread();
    // Copied into the jobs, which run after this notification is over.
    auto record = [&order, &on_main, &main](const char* what) {
      order.emplace_back(what);
      on_main.push_back(main.is_current());
    };
    main.run_or_post([record] { record("at once"); });
    record("after the call");
    std::thread worker([&main, record] {
      main.run_or_post([record] { record("first from the worker"); });
      main.run_or_post([record] { record("second from the worker"); });
    });
    worker.join();
    record("ready done");
    main.post([record, &shell] {
      record("posted on the main thread");
      shell->quit(0);
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"at once", "after the call", "ready done",
                                             "first from the worker", "second from the worker",
                                             "posted on the main thread"}));
  EXPECT_EQ(on_main, std::vector<bool>(order.size(), true));
}

}  // namespace
}  // namespace brimlake::win32
