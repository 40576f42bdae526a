#pragma once
// An in-memory platform: an event loop that runs posted jobs in order and "windows" that only
// record what they were given, so the start-up and the bridge run without a screen.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/settings.hpp"
#include "host/entry_guard.hpp"
#include "host/platform.hpp"
#include "host/shell.hpp"

namespace brimlake::testing {

class MemoryMainThread final : public host::MainThread {
 public:
  [[nodiscard]] bool is_current() const override { return std::this_thread::get_id() == owner_; }
  void post(std::function<void()> job) override;
  // Runs queued jobs until none is left; one that throws is fatal, as on every platform.
  void drain();

 private:
  std::thread::id owner_ = std::this_thread::get_id();
  std::mutex lock_;
  std::deque<std::function<void()>> jobs_;
};

class MemoryWebView final : public host::WebView {
 public:
  explicit MemoryWebView(std::string label) : label_(std::move(label)) {}
  [[nodiscard]] const std::string& label() const override { return label_; }
  [[nodiscard]] const std::string& window_label() const override { return label_; }
  void evaluate_script(std::string script) override { scripts.push_back(std::move(script)); }

  std::vector<std::string> scripts;

 private:
  std::string label_;
};

struct CreatedWindow {
  config::WindowDefinition definition;
  host::WebViewSetup setup;
  std::shared_ptr<MemoryWebView> webview;
};

class MemoryShell final : public host::Shell {
 public:
  MemoryShell() : fatal_exit_([this](int status) { quit(status); }) {}
  ~MemoryShell() override;
  MemoryShell(const MemoryShell&) = delete;
  MemoryShell& operator=(const MemoryShell&) = delete;

  // Runs the ready notification, then every posted job; the loop ends when quit() is called or
  // nothing is left to do and close_windows_after_ready is set.
  int run(std::function<void()> on_ready) override;
  void quit(int status) override;
  Result<void> create_window(const config::WindowDefinition& definition,
                             const host::WebViewSetup& setup) override;
  host::MainThread& main_thread() override { return main_thread_; }

  std::vector<CreatedWindow> windows;
  std::function<Result<void>(const config::WindowDefinition&)> window_failure;
  std::function<void(MemoryShell&)> after_ready;  // e.g. the user closing the window
  // Runs first when the shell is destroyed, while its windows still exist: what a platform may
  // report while it tears them down.
  std::function<void(MemoryShell&)> on_teardown;
  int ready_notifications = 0;

 private:
  MemoryMainThread main_thread_;
  host::FatalExit fatal_exit_;
  bool quit_ = false;
  int status_ = 0;
};

class MemoryPlatform final : public host::Platform {
 public:
  [[nodiscard]] host::PlatformTraits traits() const override {
    return {"linux", "/", ":", "window.webkit.messageHandlers.ipc"};
  }
  [[nodiscard]] std::vector<std::string> process_arguments(int argc, char** argv) const override {
    return {argv, argv + argc};
  }
  Result<void> apply_install_mode(const config::WebViewInstallMode& mode) override;
  Result<std::unique_ptr<host::Shell>> create_shell() override;

  std::function<Result<void>()> shell_failure;
  std::function<Result<void>(const config::WebViewInstallMode&)> install_mode;
  std::function<void(MemoryShell&)> configure;  // applied to each shell created
  MemoryShell* last_shell = nullptr;
};

}  // namespace brimlake::testing
