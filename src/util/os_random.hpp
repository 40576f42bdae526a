#pragma once
// Bytes from the operating system's cryptographic random generator.

#include <cstdint>
#include <span>

#include "util/result.hpp"

namespace brimlake {

Result<void> fill_os_random(std::span<std::uint8_t> out);

}  // namespace brimlake
