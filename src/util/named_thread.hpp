#pragma once
// Runs one job on a fresh thread with a chosen stack reservation and name, and waits for it.
// std::thread cannot set the stack size, which the context build needs.

#include <cstddef>
#include <functional>
#include <string>

#include "util/result.hpp"

namespace brimlake {

struct ThreadSpec {
  std::size_t stack_size;
  std::string name;
};

// Fails only when the thread cannot be started; the error text is the system's description.
Result<void> run_on_thread_and_join(const ThreadSpec& spec, std::function<void()> job);

}  // namespace brimlake
