#pragma once
// Reads a Brotli stream's bits: bytes in order, the least significant bit of each byte first.
// Reading past the end is a truncated stream.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brotli/brotli_stream_error.hpp"

namespace brimlake::brotli {

class BitReader {
 public:
  explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

  // The next `count` bits (at most 24) as a number, the first bit read the lowest.
  std::uint32_t read(unsigned count);

  // The next bit; prefix codes are read one bit at a time, so this one is kept short.
  std::uint32_t read_bit() {
    const std::size_t byte_index = position_ / 8;
    if (byte_index >= bytes_.size()) throw StreamError{};
    const auto byte = static_cast<unsigned char>(bytes_[byte_index]);
    return (byte >> (position_++ % 8)) & 1U;
  }

  // Skips to the next byte boundary. The skipped bits are padding and must be zero.
  void skip_to_byte_boundary();

  // The next `count` whole bytes; the reader stands on a byte boundary.
  std::string_view read_bytes(std::size_t count);

  [[nodiscard]] bool at_end() const { return position_ == bytes_.size() * 8; }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;  // in bits
};

}  // namespace brimlake::brotli
