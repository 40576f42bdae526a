#include "memory_shell.hpp"

namespace brimlake::testing {

void MemoryMainThread::post(std::function<void()> job) {
  std::lock_guard guard(lock_);
  jobs_.push_back(std::move(job));
}

void MemoryMainThread::drain() {
  while (true) {
    std::function<void()> job;
    {
      std::lock_guard guard(lock_);
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    host::guard(host::kMainThreadJobFailure, job);
  }
}

MemoryShell::~MemoryShell() {
  if (on_teardown) on_teardown(*this);
}

int MemoryShell::run(std::function<void()> on_ready) {
  ++ready_notifications;
  on_ready();
  main_thread_.drain();
  if (!quit_ && after_ready) after_ready(*this);
  main_thread_.drain();
  return status_;
}

void MemoryShell::quit(int status) {
  quit_ = true;
  status_ = status;
}

Result<void> MemoryShell::create_window(const config::WindowDefinition& definition,
                                        const host::WebViewSetup& setup) {
  if (window_failure) {
    if (auto failed = window_failure(definition); !failed.ok()) return failed;
  }
  windows.push_back({definition, setup, std::make_shared<MemoryWebView>(definition.label)});
  return {};
}

Result<void> MemoryPlatform::apply_install_mode(const config::WebViewInstallMode& mode) {
  return install_mode ? install_mode(mode) : Result<void>{};
}

Result<std::unique_ptr<host::Shell>> MemoryPlatform::create_shell() {
  if (shell_failure) {
    if (auto failed = shell_failure(); !failed.ok()) return failed.error();
  }
  auto shell = std::make_unique<MemoryShell>();
  if (configure) configure(*shell);
  last_shell = shell.get();
  return std::unique_ptr<host::Shell>(std::move(shell));
}

}  // namespace brimlake::testing
