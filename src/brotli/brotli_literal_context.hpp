#pragma once
// The context of a literal: a number 0..63 made from the two bytes before it, in one of the four
// ways a literal block type chooses.

#include <cstdint>

namespace brimlake::brotli {

enum class ContextMode : std::uint8_t { kLsb6, kMsb6, kUtf8, kSigned };

std::uint8_t literal_context(ContextMode mode, std::uint8_t last, std::uint8_t before_last);

}  // namespace brimlake::brotli
