#pragma once
// Context maps: which prefix code each (block type, context) pair of a meta-block uses.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brotli/brotli_bit_reader.hpp"

namespace brimlake::brotli {

struct ContextMap {
  unsigned code_count = 1;          // how many prefix codes the map chooses from
  std::vector<std::uint8_t> codes;  // per (block type, context): the code's index
};

// A number 0..255 in 1 to 11 bits, the form block type and code counts take.
unsigned read_small_count(BitReader& in);

// Reads the count of prefix codes and, if there is more than one, the map of `size` entries.
ContextMap read_context_map(BitReader& in, std::size_t size);

}  // namespace brimlake::brotli
