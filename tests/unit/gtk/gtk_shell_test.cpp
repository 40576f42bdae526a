// The real GTK event loop, on the virtual display its CTest entries run under.
#include "platform/gtk/gtk_shell.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/shell_loop_checks.hpp"

namespace brimlake::gtk {
namespace {

// A running shell claims its profile: each test's is its own, never the user's. Set before GTK
// starts, which reads the folders once.
class PrivateProfile {
 public:
  PrivateProfile()
      : folder_(std::filesystem::temp_directory_path() /
                ("brimlake-shell-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    g_setenv("XDG_DATA_HOME", folder_.c_str(), TRUE);
  }
  ~PrivateProfile() { std::filesystem::remove_all(folder_); }
  PrivateProfile(const PrivateProfile&) = delete;
  PrivateProfile& operator=(const PrivateProfile&) = delete;

 private:
  std::filesystem::path folder_;
};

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
  const PrivateProfile profile;
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_throwing_job_ends_the_loop(*shell, application_hold());
}

TEST(GtkMainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthersInOrder) {
  const PrivateProfile profile;
  auto shell = real_shell();
  ASSERT_NE(shell, nullptr);
  testing::expect_main_thread_hand_off(*shell, application_hold());
}

}  // namespace
}  // namespace brimlake::gtk
