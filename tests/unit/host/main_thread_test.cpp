#include <gtest/gtest.h>

#include <thread>

#include "support/memory_shell.hpp"

namespace brimlake::host {
namespace {

TEST(MainThread, RunsAtOnceOnTheMainThreadAndQueuesFromOthers) {
  testing::MemoryMainThread main;
  std::vector<std::string> order;
  main.run_or_post([&] { order.push_back("same thread"); });
  EXPECT_EQ(order, std::vector<std::string>{"same thread"});

  std::thread worker([&] {
    EXPECT_FALSE(main.is_current());
    main.run_or_post([&] { order.push_back("from worker"); });
  });
  worker.join();
  EXPECT_EQ(order.size(), 1u);  // queued, not run on the worker
  main.drain();
  EXPECT_EQ(order, (std::vector<std::string>{"same thread", "from worker"}));
}

}  // namespace
}  // namespace brimlake::host
