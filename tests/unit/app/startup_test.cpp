#include "app/startup.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "host/fatal.hpp"
#include "support/memory_shell.hpp"

namespace brimlake::app {
namespace {

using testing::MemoryPlatform;
using testing::MemoryShell;

struct StartupRun {
  int status = -1;
  std::string errors;
  int context_builds = 0;
  std::vector<testing::CreatedWindow> windows;
  bool shell_created = false;
};

Result<app::AppContext> context_with(std::vector<config::WindowDefinition> windows) {
  auto context = app::make_app_context("https://app.example.test/");
  if (context.ok()) context->windows = std::move(windows);
  return context;
}

StartupRun run(MemoryPlatform& platform, StartupOptions options) {
  StartupRun result;
  std::ostringstream errors;
  options.errors = &errors;
  auto make = options.make_context;
  options.make_context = [&result, make] {
    ++result.context_builds;
    return make();
  };
  auto configure = platform.configure;
  platform.configure = [&](MemoryShell& shell) {
    result.shell_created = true;
    if (configure) configure(shell);
    auto after = shell.after_ready;
    shell.after_ready = [&result, after](MemoryShell& s) {
      result.windows = s.windows;
      if (after) after(s);
    };
  };
  result.status = run_application(platform, std::move(options));
  result.errors = errors.str();
  return result;
}

TEST(Startup, CreatesEveryWindowMarkedCreateAndEndsWithZero) {
  MemoryPlatform platform;
  config::WindowDefinition main = config::main_window_definition({"https://app.example.test/"});
  config::WindowDefinition hidden;
  hidden.label = "later";
  hidden.create = false;
  StartupOptions options;
  options.make_context = [=] { return context_with({main, hidden}); };
  options.arguments = {"brimlake", "--weird", "flag"};

  StartupRun result = run(platform, options);

  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.context_builds, 1);
  ASSERT_EQ(result.windows.size(), 1u);
  EXPECT_EQ(result.windows[0].definition, main);
  // Every web view can reach the embedded page and the bridge.
  std::vector<std::string> schemes;
  for (const auto& scheme : result.windows[0].setup.schemes) schemes.push_back(scheme.scheme);
  EXPECT_NE(std::find(schemes.begin(), schemes.end(), "brimlake"), schemes.end());
}

TEST(Startup, ContextFailureEndsBeforeAnyEventLoop) {
  MemoryPlatform platform;
  StartupOptions options;
  options.make_context = []() -> Result<app::AppContext> { return fail("bad remote address"); };

  StartupRun result = run(platform, options);

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_FALSE(result.shell_created);
  EXPECT_EQ(result.errors,
            "thread 'brimlake-context' failed: bad remote address\n"
            "failed to create the generated application context\n");
}

TEST(Startup, ContextThatThrowsIsACreationFailure) {
  MemoryPlatform platform;
  StartupOptions options;
  options.make_context = []() -> Result<app::AppContext> { throw std::runtime_error("boom"); };

  StartupRun result = run(platform, options);

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_FALSE(result.shell_created);
  EXPECT_NE(result.errors.find("boom"), std::string::npos);
  EXPECT_NE(result.errors.find("failed to create the generated application context"),
            std::string::npos);
}

TEST(Startup, ContextThreadThatCannotStartIsFatal) {
  MemoryPlatform platform;
  StartupOptions options;
  options.context_thread.stack_size = std::size_t{1} << 62;  // beyond any address space

  StartupRun result = run(platform, options);

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_EQ(result.context_builds, 0);
  EXPECT_FALSE(result.shell_created);
  EXPECT_EQ(result.errors.rfind("unable to create thread with 8MiB stack: ", 0), 0u)
      << result.errors;
  EXPECT_GT(result.errors.size(),
            std::string("unable to create thread with 8MiB stack: \n").size());
}

TEST(Startup, EventLoopFailureIsABuildError) {
  MemoryPlatform platform;
  platform.shell_failure = []() -> Result<void> { return fail("cannot open display"); };

  StartupRun result = run(platform, StartupOptions{});

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_EQ(result.errors, "brimlake couldn't start: cannot open display\n");
}

TEST(Startup, InstallModeIsAppliedBeforeTheEventLoopAndItsFailureIsFatal) {
  MemoryPlatform platform;
  int applied = 0;
  platform.install_mode = [&](const config::WebViewInstallMode& mode) -> Result<void> {
    ++applied;
    // This program's mode; the platform decides what a mode does.
    EXPECT_TRUE(std::holds_alternative<config::DownloadBootstrapper>(mode));
    return fail("failed to set environment variable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER to x: no");
  };

  StartupRun result = run(platform, StartupOptions{});

  EXPECT_EQ(applied, 1);
  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_FALSE(result.shell_created);
  EXPECT_EQ(result.errors,
            "failed to set environment variable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER to x: no\n");
}

TEST(Startup, WindowFailureAtReadyIsFatal) {
  MemoryPlatform platform;
  platform.configure = [](MemoryShell& shell) {
    shell.window_failure = [](const config::WindowDefinition&) -> Result<void> {
      return fail("failed to create webview: no engine");
    };
  };

  StartupRun result = run(platform, StartupOptions{});

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_EQ(result.errors, "Failed to setup app: failed to create webview: no engine\n");
  EXPECT_TRUE(result.windows.empty());
}

TEST(Startup, AFaultWhileTheWindowsAreMadeIsASetupFailure) {
  MemoryPlatform platform;
  platform.configure = [](MemoryShell& shell) {
    shell.window_failure = [](const config::WindowDefinition&) -> Result<void> {
      throw std::runtime_error("no memory for the window");
    };
  };

  ::testing::internal::CaptureStderr();
  StartupRun result = run(platform, StartupOptions{});
  const std::string written = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_EQ(written, "Failed to setup app: no memory for the window\n");
  EXPECT_TRUE(result.windows.empty());
}

TEST(Startup, AMainThreadJobThatThrowsEndsTheLoopWith101) {
  MemoryPlatform platform;
  platform.configure = [](MemoryShell& shell) {
    shell.after_ready = [](MemoryShell& running) {
      running.main_thread().post([] { throw std::runtime_error("a bug"); });
    };
  };

  ::testing::internal::CaptureStderr();
  StartupRun result = run(platform, StartupOptions{});
  const std::string written = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(result.status, host::kFatalExitStatus);
  EXPECT_EQ(written, "a main-thread job failed: a bug\n");
}

TEST(Startup, CompiledInContextBuilds) {
  auto context = app::make_compiled_in_context();
  ASSERT_TRUE(context.ok()) << context.error().message;
  ASSERT_EQ(context->windows.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<config::RemoteAddress>(context->windows[0].url));
  EXPECT_NE(context->assets, nullptr);
}

}  // namespace
}  // namespace brimlake::app
