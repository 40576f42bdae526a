#pragma once
// Block types of one category (literals, commands or distances) in a meta-block: the data is cut
// into blocks, each with a type that picks the prefix codes, and the stream says where a new
// block starts and which type it has.

#include <cstdint>
#include <optional>

#include "brotli/brotli_bit_reader.hpp"
#include "brotli/brotli_prefix_code.hpp"

namespace brimlake::brotli {

class BlockTypes {
 public:
  // Reads the count of block types and, if above one, their codes and the first block's length.
  static BlockTypes read(BitReader& in);

  [[nodiscard]] unsigned count() const { return count_; }

  // The block type of the next symbol of this category, switching blocks where one ends.
  unsigned next(BitReader& in);

 private:
  struct Switching {
    PrefixCode type_code;
    PrefixCode length_code;
  };

  unsigned count_ = 1;
  std::optional<Switching> switching_;  // with a single type there is nothing to switch
  unsigned type_ = 0;
  unsigned previous_type_ = 1;
  std::uint32_t left_in_block_ = 0;
};

}  // namespace brimlake::brotli
