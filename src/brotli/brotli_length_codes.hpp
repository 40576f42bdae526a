#pragma once
// The length codes of a Brotli stream: each code stands for a base value and a number of extra
// bits read after it and added to the base.

#include <cstdint>

#include "brotli/brotli_bit_reader.hpp"

namespace brimlake::brotli {

inline constexpr unsigned kBlockCountAlphabetSize = 26;
inline constexpr unsigned kCommandAlphabetSize = 704;

// The length of a block: how many symbols of its category use the current block type.
std::uint32_t read_block_count(BitReader& in, unsigned code);

struct Command {
  std::uint32_t insert_length = 0;  // literals before the copy
  std::uint32_t copy_length = 0;
  bool reuses_last_distance = false;  // no distance code follows: it is 0, the last distance
};

// An insert-and-copy symbol (0..703) with its extra bits.
Command read_command(BitReader& in, unsigned symbol);

}  // namespace brimlake::brotli
