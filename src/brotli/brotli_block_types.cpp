#include "brotli/brotli_block_types.hpp"

#include <utility>

#include "brotli/brotli_context_map.hpp"
#include "brotli/brotli_length_codes.hpp"

namespace brimlake::brotli {

BlockTypes BlockTypes::read(BitReader& in) {
  BlockTypes types;
  types.count_ = read_small_count(in) + 1;
  if (types.count_ == 1) return types;
  auto type_code = read_prefix_code(in, types.count_ + 2);
  auto length_code = read_prefix_code(in, kBlockCountAlphabetSize);
  types.left_in_block_ = read_block_count(in, length_code.read_symbol(in));
  types.switching_ = Switching{std::move(type_code), std::move(length_code)};
  return types;
}

unsigned BlockTypes::next(BitReader& in) {
  if (!switching_) return 0;
  if (left_in_block_ == 0) {
    // 0: the type before the current one; 1: the current one plus one; n: type n - 2.
    const unsigned code = switching_->type_code.read_symbol(in);
    const unsigned type = code == 0 ? previous_type_ : code == 1 ? (type_ + 1) % count_ : code - 2;
    previous_type_ = type_;
    type_ = type;
    left_in_block_ = read_block_count(in, switching_->length_code.read_symbol(in));
  }
  --left_in_block_;
  return type_;
}

}  // namespace brimlake::brotli
