#include "brotli/brotli_context_map.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include "brotli/brotli_prefix_code.hpp"
#include "brotli/brotli_stream_error.hpp"

namespace brimlake::brotli {

unsigned read_small_count(BitReader& in) {
  if (!in.read_bit()) return 0;
  const unsigned bits = in.read(3);
  if (bits == 0) return 1;
  return (1U << bits) + in.read(bits);
}

namespace {

// Undoes a move-to-front coding: each value is the position of the real value in a list that
// moves every used value to its front.
void undo_move_to_front(std::vector<std::uint8_t>& values) {
  std::array<std::uint8_t, 256> list{};
  std::iota(list.begin(), list.end(), std::uint8_t{0});
  for (auto& value : values) {
    const std::uint8_t front = list[value];
    std::copy_backward(list.begin(), list.begin() + value, list.begin() + value + 1);
    list[0] = front;
    value = front;
  }
}

}  // namespace

ContextMap read_context_map(BitReader& in, std::size_t size) {
  ContextMap map{read_small_count(in) + 1, std::vector<std::uint8_t>(size, 0)};
  if (map.code_count == 1) return map;

  // Symbols 1..max_run_prefix start runs of zeros; larger ones are a code index plus that.
  const unsigned max_run_prefix = in.read_bit() ? in.read(4) + 1 : 0;
  const auto code = read_prefix_code(in, map.code_count + max_run_prefix);
  for (std::size_t i = 0; i < size;) {
    const unsigned symbol = code.read_symbol(in);
    if (symbol == 0) {
      ++i;
    } else if (symbol <= max_run_prefix) {
      const std::size_t run = (std::size_t{1} << symbol) + in.read(symbol);
      require(run <= size - i);
      i += run;  // the entries are zero already
    } else {
      map.codes[i++] = static_cast<std::uint8_t>(symbol - max_run_prefix);
    }
  }
  if (in.read_bit()) undo_move_to_front(map.codes);
  return map;
}

}  // namespace brimlake::brotli
