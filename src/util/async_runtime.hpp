#pragma once
// Worker threads for work that completes later: local-scheme answers and slow commands. Results
// go back to the main thread through MainThread.

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <atomic>
#include <functional>

namespace brimlake {

class AsyncRuntime {
 public:
  explicit AsyncRuntime(std::size_t threads = 2) : pool_(threads) {}
  ~AsyncRuntime() { stop(); }
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  // Once stopped, the job is dropped at once, on the calling thread, without running.
  void spawn(std::function<void()> job) {
    if (stopped_) return;
    asio::post(pool_, std::move(job));
  }

  // Waits for the jobs spawned so far; from then on no worker runs anything. Call it from the
  // thread that spawns, so that no job slips in while the workers finish.
  void stop() {
    stopped_ = true;
    pool_.join();
  }

 private:
  std::atomic<bool> stopped_{false};
  asio::thread_pool pool_;
};

}  // namespace brimlake
