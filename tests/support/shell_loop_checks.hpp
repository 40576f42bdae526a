#pragma once
// The checks every platform's real event loop must pass, run by each platform's own tests: the
// main-thread hand-off, and a queued job that throws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/fatal.hpp"
#include "host/shell.hpp"

namespace brimlake::testing {

// How a test keeps a loop with no window running, and lets it end again.
struct LoopKeeper {
  std::function<void()> hold;     // called in the ready notification
  std::function<void()> let_end;  // called from the last job
};

// run_or_post runs a job at once on the main thread and queues it from another thread, in order.
inline void expect_main_thread_hand_off(host::Shell& shell, const LoopKeeper& keeper) {
  std::vector<std::string> order;
  std::vector<bool> on_main;
  const int status = shell.run([&] {
    keeper.hold();
    host::MainThread& main = shell.main_thread();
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
    main.post([record, &keeper] {
      record("posted on the main thread");
      keeper.let_end();
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"at once", "after the call", "ready done",
                                             "first from the worker", "second from the worker",
                                             "posted on the main thread"}));
  EXPECT_EQ(on_main, std::vector<bool>(order.size(), true));
}

// A queued job that throws ends the loop with 101 and one line on the error stream.
inline void expect_throwing_job_ends_the_loop(host::Shell& shell, const LoopKeeper& keeper) {
  ::testing::internal::CaptureStderr();
  const int status = shell.run([&] {
    keeper.hold();
    shell.main_thread().post([] { throw std::runtime_error("a bug"); });
  });
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, host::kFatalExitStatus);
  // The toolkit may add warnings of its own (no session bus); ours is one line.
  EXPECT_THAT(written, ::testing::HasSubstr("a main-thread job failed: a bug\n"));
}

}  // namespace brimlake::testing
