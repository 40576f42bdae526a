#include "brotli/brotli_length_codes.hpp"

#include <array>
#include <cstddef>

namespace brimlake::brotli {

namespace {

template <std::size_t N>
struct LengthCodes {
  std::array<std::uint32_t, N> base{};
  std::array<std::uint8_t, N> extra_bits{};

  // Each code's values follow the previous code's without a gap, so the first base and the extra
  // bits define the table.
  constexpr LengthCodes(std::uint32_t first_base, const std::array<std::uint8_t, N>& bits)
      : extra_bits(bits) {
    base[0] = first_base;
    for (std::size_t i = 1; i < N; ++i) base[i] = base[i - 1] + (1U << bits[i - 1]);
  }

  std::uint32_t read(BitReader& in, unsigned code) const {
    return base[code] + in.read(extra_bits[code]);
  }
};

constexpr LengthCodes<kBlockCountAlphabetSize> kBlockCounts{
    1, {2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 7, 8, 9, 10, 11, 12, 13, 24}};
constexpr LengthCodes<24> kInsertLengths{
    0, {0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 12, 14, 24}};
constexpr LengthCodes<24> kCopyLengths{
    2, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 10, 24}};

// Insert-and-copy symbols come in cells of 64: the cell gives the first insert and copy codes,
// the symbol's bits 3..5 and 0..2 the offsets from them. The first two cells reuse the last
// distance.
struct Cell {
  std::uint8_t first_insert_code;
  std::uint8_t first_copy_code;
};
constexpr std::array<Cell, 11> kCells = {{
    {0, 0},
    {0, 8},
    {0, 0},
    {0, 8},
    {8, 0},
    {8, 8},
    {0, 16},
    {16, 0},
    {8, 16},
    {16, 8},
    {16, 16},
}};
constexpr unsigned kCellsReusingDistance = 2;

}  // namespace

std::uint32_t read_block_count(BitReader& in, unsigned code) { return kBlockCounts.read(in, code); }

Command read_command(BitReader& in, unsigned symbol) {
  const Cell cell = kCells[symbol >> 6U];
  const unsigned insert_code = cell.first_insert_code + ((symbol >> 3U) & 7U);
  const unsigned copy_code = cell.first_copy_code + (symbol & 7U);
  Command command;
  command.insert_length = kInsertLengths.read(in, insert_code);
  command.copy_length = kCopyLengths.read(in, copy_code);
  command.reuses_last_distance = (symbol >> 6U) < kCellsReusingDistance;
  return command;
}

}  // namespace brimlake::brotli
