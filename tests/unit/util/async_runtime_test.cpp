#include "util/async_runtime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace brimlake {
namespace {

// Counts the runs of a job, and notices when the job itself is destroyed.
struct Probe {
  std::atomic<int> runs{0};
  std::weak_ptr<int> token;

  std::function<void()> job() {
    auto held = std::make_shared<int>(0);
    token = held;
    return [this, held] { ++runs; };
  }
};

TEST(AsyncRuntime, StopWaitsForTheJobsSpawnedSoFar) {
  AsyncRuntime runtime;
  std::atomic<int> finished{0};
  for (int i = 0; i < 8; ++i) {
    runtime.spawn([&finished] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++finished;
    });
  }
  runtime.stop();
  EXPECT_EQ(finished, 8);
}

TEST(AsyncRuntime, AfterStopAJobIsDroppedAtOnceWithoutRunning) {
  AsyncRuntime runtime;
  runtime.stop();
  Probe probe;
  runtime.spawn(probe.job());
  EXPECT_TRUE(probe.token.expired());  // gone before spawn returned
  EXPECT_EQ(probe.runs, 0);
}

}  // namespace
}  // namespace brimlake
