#pragma once
// The one way work reaches the main thread, where every window, web view and bridge answer lives.

#include <functional>

namespace brimlake::host {

class MainThread {
 public:
  virtual ~MainThread() = default;
  [[nodiscard]] virtual bool is_current() const = 0;
  // Queues the job to run on the main thread's event loop.
  virtual void post(std::function<void()> job) = 0;

  // Runs the job now when already on the main thread, otherwise queues it.
  void run_or_post(std::function<void()> job) {
    if (is_current()) {
      job();
    } else {
      post(std::move(job));
    }
  }
};

}  // namespace brimlake::host
