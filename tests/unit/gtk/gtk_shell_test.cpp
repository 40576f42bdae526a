// The real GTK event loop, on the virtual display its CTest entries run under.
#include "platform/gtk/gtk_shell.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/fatal.hpp"

namespace brimlake::gtk {
namespace {

std::unique_ptr<host::Shell> real_shell() {
  auto shell = GtkPlatform().create_shell();
  EXPECT_TRUE(shell.ok()) << shell.error().message;
  return shell.ok() ? std::move(shell).value() : nullptr;
}

// No window keeps the loop running in these tests; the application is held instead, as a window
// would hold it.
GApplication* hold_application() {
  GApplication* application = g_application_get_default();
  g_application_hold(application);
  return application;
}

TEST(GtkShell, AMainThreadJobThatThrowsEndsTheLoopWith101) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  ::testing::internal::CaptureStderr();
  const int status = shell->run([&shell] {
    hold_application();
    shell->main_thread().post([] { throw std::runtime_error("a bug"); });
  });
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, host::kFatalExitStatus);
  // GTK may add warnings of its own (no session bus); ours is one line.
  EXPECT_THAT(written, ::testing::HasSubstr("a main-thread job failed: a bug\n"));
}

TEST(GtkMainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthersInOrder) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  std::vector<std::string> order;
  std::vector<bool> on_main;
  const int status = shell->run([&] {
    GApplication* application = hold_application();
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
    main.post([record, application] {
      record("posted on the main thread");
      g_application_release(application);
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"at once", "after the call", "ready done",
                                             "first from the worker", "second from the worker",
                                             "posted on the main thread"}));
  EXPECT_EQ(on_main, std::vector<bool>(order.size(), true));
}

}  // namespace
}  // namespace brimlake::gtk
