#include "brotli/brotli_prefix_code.hpp"

#include <algorithm>
#include <bit>

#include "brotli/brotli_stream_error.hpp"

namespace brimlake::brotli {

PrefixCode PrefixCode::from_lengths(std::span<const std::uint8_t> lengths) {
  PrefixCode code;
  for (const auto length : lengths) ++code.count_by_length_[length];
  code.count_by_length_[0] = 0;
  std::array<std::size_t, kMaxCodeLength + 2> next_slot{};  // counting sort by length
  for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
    next_slot[length + 1] = next_slot[length] + code.count_by_length_[length];
  }
  code.symbols_.resize(next_slot[kMaxCodeLength + 1]);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    if (lengths[symbol] != 0) {
      code.symbols_[next_slot[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
    }
  }
  return code;
}

std::uint16_t PrefixCode::read_symbol(BitReader& in) const {
  if (symbols_.size() == 1) return symbols_.front();
  // `first` is the first code of the current length, `index` the position of its symbol.
  unsigned code = 0;
  unsigned first = 0;
  unsigned index = 0;
  for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
    code |= in.read_bit();
    const unsigned count = count_by_length_[length];
    if (code - first < count) return symbols_[index + code - first];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  throw StreamError{};  // only an incomplete code gets here, and none is ever built
}

namespace {

// The number of bits that hold any symbol of the alphabet.
unsigned symbol_bits(unsigned alphabet_size) { return std::bit_width(alphabet_size - 1); }

// One to four symbols with lengths fixed by their count.
PrefixCode read_simple_code(BitReader& in, unsigned alphabet_size) {
  const unsigned symbol_count = in.read(2) + 1;
  std::array<std::uint16_t, 4> symbols{};
  for (unsigned i = 0; i < symbol_count; ++i) {
    symbols[i] = static_cast<std::uint16_t>(in.read(symbol_bits(alphabet_size)));
    require(symbols[i] < alphabet_size);
    require(std::find(symbols.begin(), symbols.begin() + i, symbols[i]) == symbols.begin() + i);
  }
  static constexpr std::array<std::array<std::uint8_t, 4>, 5> kLengthsBySymbolCount{{
      {0, 0, 0, 0},  // unused
      {1, 0, 0, 0},  // a single symbol takes no bits; from_lengths sees it used
      {1, 1, 0, 0},
      {1, 2, 2, 0},
      {2, 2, 2, 2},
  }};
  auto lengths = kLengthsBySymbolCount[symbol_count];
  if (symbol_count == 4 && in.read_bit()) lengths = {1, 2, 3, 3};
  std::vector<std::uint8_t> by_symbol(alphabet_size, 0);
  for (unsigned i = 0; i < symbol_count; ++i) by_symbol[symbols[i]] = lengths[i];
  return PrefixCode::from_lengths(by_symbol);
}

// A code length of the code that codes the code lengths: its own small fixed code.
unsigned read_code_length_code_length(BitReader& in) {
  switch (in.read(2)) {
    case 0:
      return 0;
    case 1:
      return 4;
    case 2:
      return 3;
    default:
      if (!in.read_bit()) return 2;
      return in.read_bit() ? 5 : 1;
  }
}

constexpr unsigned kRepeatPreviousLength = 16;
constexpr unsigned kRepeatZeroLength = 17;
constexpr unsigned kCodeSpace = 1U << kMaxCodeLength;

// The code lengths of the alphabet, coded by the code `length_code`, with runs of a repeated
// previous length (16) or of zeros (17). Consecutive repeat codes of one kind extend their run.
std::vector<std::uint8_t> read_code_lengths(BitReader& in, const PrefixCode& length_code,
                                            unsigned alphabet_size) {
  std::vector<std::uint8_t> lengths(alphabet_size, 0);
  unsigned symbol = 0;
  int space = kCodeSpace;
  unsigned previous_length = 8;
  unsigned repeat = 0;
  unsigned repeat_length = 0;
  while (symbol < alphabet_size && space > 0) {
    const unsigned code = length_code.read_symbol(in);
    if (code < kRepeatPreviousLength) {
      repeat = 0;
      lengths[symbol++] = static_cast<std::uint8_t>(code);
      if (code != 0) {
        previous_length = code;
        space -= static_cast<int>(kCodeSpace >> code);
      }
      continue;
    }
    const unsigned extra_bits = code == kRepeatZeroLength ? 3 : 2;
    const unsigned length = code == kRepeatZeroLength ? 0 : previous_length;
    if (repeat_length != length) {
      repeat = 0;
      repeat_length = length;
    }
    const unsigned before = repeat;
    if (repeat > 0) repeat = (repeat - 2) << extra_bits;
    repeat += in.read(extra_bits) + 3;
    const unsigned added = repeat - before;
    require(added <= alphabet_size - symbol);
    std::fill_n(lengths.begin() + symbol, added, static_cast<std::uint8_t>(length));
    symbol += added;
    if (length != 0) space -= static_cast<int>(added * (kCodeSpace >> length));
  }
  require(space == 0);
  return lengths;
}

PrefixCode read_complex_code(BitReader& in, unsigned alphabet_size, unsigned skipped) {
  static constexpr std::array<std::uint8_t, 18> kLengthOrder = {1, 2, 3, 4,  0,  5,  17, 6,  16,
                                                                7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::array<std::uint8_t, 18> length_code_lengths{};
  int space = 32;
  unsigned used = 0;
  for (unsigned i = skipped; i < kLengthOrder.size() && space > 0; ++i) {
    const unsigned length = read_code_length_code_length(in);
    length_code_lengths[kLengthOrder[i]] = static_cast<std::uint8_t>(length);
    if (length != 0) {
      space -= 32 >> length;
      ++used;
    }
  }
  require(used == 1 || space == 0);
  const auto length_code = PrefixCode::from_lengths(length_code_lengths);
  return PrefixCode::from_lengths(read_code_lengths(in, length_code, alphabet_size));
}

}  // namespace

PrefixCode read_prefix_code(BitReader& in, unsigned alphabet_size) {
  const unsigned kind = in.read(2);
  if (kind == 1) return read_simple_code(in, alphabet_size);
  return read_complex_code(in, alphabet_size, kind);
}

}  // namespace brimlake::brotli
