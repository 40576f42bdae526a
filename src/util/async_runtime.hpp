#pragma once
// Worker threads for work that completes later: local-scheme answers and slow commands. Results
// go back to the main thread through MainThread.

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>
#include <functional>

namespace brimlake {

class AsyncRuntime {
 public:
  explicit AsyncRuntime(std::size_t threads = 2) : pool_(threads) {}
  ~AsyncRuntime() { pool_.join(); }
  AsyncRuntime(const AsyncRuntime&) = delete;
  AsyncRuntime& operator=(const AsyncRuntime&) = delete;

  void spawn(std::function<void()> job) { asio::post(pool_, std::move(job)); }

 private:
  asio::thread_pool pool_;
};

}  // namespace brimlake
