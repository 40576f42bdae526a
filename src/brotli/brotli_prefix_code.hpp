#pragma once
// Canonical prefix codes: how a Brotli stream describes one (simple or complex form) and how a
// symbol is read with it.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "brotli/brotli_bit_reader.hpp"

namespace brimlake::brotli {

inline constexpr unsigned kMaxCodeLength = 15;

class PrefixCode {
 public:
  // The canonical code for the lengths (0: symbol unused). The caller has checked the lengths
  // fill the code space, or that exactly one symbol is used, which then takes no bits at all.
  static PrefixCode from_lengths(std::span<const std::uint8_t> lengths);

  // Reads one symbol, bit by bit: the first bit read is the code's most significant one.
  std::uint16_t read_symbol(BitReader& in) const;

 private:
  std::array<std::uint16_t, kMaxCodeLength + 1> count_by_length_{};
  std::vector<std::uint16_t> symbols_;  // ordered by code length, then by symbol
};

// Reads the description of a prefix code over symbols 0 .. alphabet_size - 1.
PrefixCode read_prefix_code(BitReader& in, unsigned alphabet_size);

}  // namespace brimlake::brotli
