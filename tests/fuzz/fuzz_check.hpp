#pragma once
// Stops a fuzz target when a property the host must keep does not hold.

#include <cstdio>
#include <cstdlib>

namespace brimlake::fuzz {

[[noreturn]] inline void violated(const char* what) {
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

}  // namespace brimlake::fuzz
