#pragma once
// Writes Brotli streams bit by bit, to make the streams no encoder makes: every transform of the
// static dictionary, every context mode, and streams broken in one chosen place.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace brimlake::brotli::testing {

class BrotliStreamWriter {
 public:
  BrotliStreamWriter& bits(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      if (bit_count_ % 8 == 0) bytes_ += '\0';
      if (((value >> i) & 1U) != 0) {
        bytes_.back() =
            static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (1U << (bit_count_ % 8)));
      }
      ++bit_count_;
    }
    return *this;
  }

  // The stream header for the 64 KiB window (WBITS 16).
  BrotliStreamWriter& window_16() { return bits(0, 1); }

  // A meta-block header with a length of four nibbles. A last meta-block has no
  // ISUNCOMPRESSED bit.
  BrotliStreamWriter& meta_block(std::size_t length, bool last, bool uncompressed = false) {
    bits(last ? 1 : 0, 1);
    if (last) bits(0, 1);  // not empty
    bits(0, 2).bits(static_cast<std::uint32_t>(length - 1), 16);
    return last ? *this : bits(uncompressed ? 1 : 0, 1);
  }

  BrotliStreamWriter& last_empty_meta_block() { return bits(1, 1).bits(1, 1); }

  // A number 0..255 in the 1..11 bit form of block type and prefix code counts.
  BrotliStreamWriter& small_count(unsigned value) {
    if (value == 0) return bits(0, 1);
    unsigned width = 0;
    while ((value >> (width + 1)) != 0) ++width;
    bits(1, 1).bits(width, 3);
    return bits(value - (1U << width), width);
  }

  // A simple prefix code: one to four symbols of `symbol_bits` bits each.
  BrotliStreamWriter& simple_code(unsigned symbol_bits, std::initializer_list<unsigned> symbols,
                                  bool four_symbol_tree_select = false) {
    bits(1, 2).bits(static_cast<std::uint32_t>(symbols.size() - 1), 2);
    for (const unsigned symbol : symbols) bits(symbol, symbol_bits);
    return symbols.size() == 4 ? bits(four_symbol_tree_select ? 1 : 0, 1) : *this;
  }

  // Pads to the byte boundary with zeros and appends the bytes as they are.
  BrotliStreamWriter& aligned_bytes(std::string_view bytes) {
    bit_count_ = (bit_count_ + 7) / 8 * 8;
    bytes_ += bytes;
    bit_count_ += bytes.size() * 8;
    return *this;
  }

  [[nodiscard]] std::string bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::size_t bit_count_ = 0;
};

}  // namespace brimlake::brotli::testing
