#include "util/named_thread.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>

namespace brimlake {
namespace {

TEST(NamedThread, RunsTheJobWithItsNameAndStack) {
  std::string seen_name;
  std::size_t seen_stack = 0;
  auto ran = run_on_thread_and_join({0x800000, "brimlake-context"}, [&] {
    std::array<char, 32> name{};
    pthread_getname_np(pthread_self(), name.data(), name.size());
    seen_name = name.data();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &seen_stack);
    pthread_attr_destroy(&attributes);
  });
  ASSERT_TRUE(ran.ok());
  EXPECT_EQ(seen_name, "brimlake-contex");  // the kernel keeps 15 bytes
  EXPECT_GE(seen_stack, 0x800000u);
}

TEST(NamedThread, ReportsAStackThatCannotBeHad) {
  bool ran_job = false;
  auto ran = run_on_thread_and_join({1, "tiny"}, [&] { ran_job = true; });
  ASSERT_FALSE(ran.ok());
  EXPECT_FALSE(ran.error().message.empty());
  EXPECT_FALSE(ran_job);
}

}  // namespace
}  // namespace brimlake
