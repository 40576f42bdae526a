#include "brotli/brotli_literal_context.hpp"

#include <array>

namespace brimlake::brotli {

namespace {

using ByteTable = std::array<std::uint8_t, 256>;

// UTF-8 mode, last byte: white space, punctuation, digits, vowels and consonants by case;
// continuation bytes and lead bytes each split by their lowest bit.
constexpr ByteTable kUtf8Last = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  4,  4,  0,  0,  4,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //
    8,  12, 16, 12, 12, 20, 12, 16, 24, 28, 12, 12, 32, 12, 36, 12,  //
    44, 44, 44, 44, 44, 44, 44, 44, 44, 44, 32, 32, 24, 40, 28, 12,  //
    12, 48, 52, 52, 52, 48, 52, 52, 52, 48, 52, 52, 52, 52, 52, 48,  //
    52, 52, 52, 52, 52, 48, 52, 52, 52, 52, 52, 24, 12, 28, 12, 12,  //
    12, 56, 60, 60, 60, 56, 60, 60, 60, 56, 60, 60, 60, 60, 60, 56,  //
    60, 60, 60, 60, 60, 56, 60, 60, 60, 60, 60, 24, 12, 28, 12, 0,   //
    0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,   //
    0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,   //
    0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,   //
    0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,  0,  1,   //
    2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,   //
    2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,   //
    2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,   //
    2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,  2,  3,   //
};

// UTF-8 mode, the byte before: control, punctuation, digits and upper case, lower case; above
// ASCII, 2 for the lead bytes of three- and four-byte sequences and 0 for all others.
constexpr ByteTable kUtf8BeforeLast = [] {
  ByteTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    std::uint8_t value = 1;  // punctuation
    if (byte >= 0xE0 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')) {
      value = 2;
    } else if (byte >= 0x80 || byte <= 0x20 || byte == 0x7F) {
      value = 0;
    } else if (byte >= 'a' && byte <= 'z') {
      value = 3;
    }
    table[byte] = value;
  }
  return table;
}();

// Signed mode: the byte as a signed number, in 8 magnitude classes around zero.
constexpr std::uint8_t signed_class(unsigned byte) {
  if (byte == 0) return 0;
  if (byte < 16) return 1;
  if (byte < 64) return 2;
  if (byte < 128) return 3;
  if (byte < 192) return 4;
  if (byte < 240) return 5;
  if (byte < 255) return 6;
  return 7;
}

}  // namespace

std::uint8_t literal_context(ContextMode mode, std::uint8_t last, std::uint8_t before_last) {
  switch (mode) {
    case ContextMode::kLsb6:
      return static_cast<std::uint8_t>(last & 0x3FU);
    case ContextMode::kMsb6:
      return static_cast<std::uint8_t>(last >> 2U);
    case ContextMode::kUtf8:
      return static_cast<std::uint8_t>(kUtf8Last[last] | kUtf8BeforeLast[before_last]);
    case ContextMode::kSigned:
      return static_cast<std::uint8_t>(signed_class(last) << 3U | signed_class(before_last));
  }
  return 0;
}

}  // namespace brimlake::brotli
