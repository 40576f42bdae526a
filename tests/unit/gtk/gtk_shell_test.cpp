// The real GTK event loop, on the virtual display its CTest entries run under.
#include "platform/gtk/gtk_shell.hpp"

#include <gtest/gtest.h>

#include "support/shell_loop_checks.hpp"

namespace brimlake::gtk {
namespace {

std::unique_ptr<host::Shell> real_shell() {
  auto shell = GtkPlatform().create_shell();
  EXPECT_TRUE(shell.ok()) << shell.error().message;
  return shell.ok() ? std::move(shell).value() : nullptr;
}

// No window keeps the loop running in these tests; the application is held instead, as a window
// would hold it.
testing::LoopKeeper application_hold() {
  return {[] { g_application_hold(g_application_get_default()); },
          [] { g_application_release(g_application_get_default()); }};
}

TEST(GtkShell, AMainThreadJobThatThrowsEndsTheLoopWith101) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_throwing_job_ends_the_loop(*shell, application_hold());
}

TEST(GtkMainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthersInOrder) {
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_main_thread_hand_off(*shell, application_hold());
}

}  // namespace
}  // namespace brimlake::gtk
