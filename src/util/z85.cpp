#include "util/z85.hpp"

#include <cassert>
#include <string_view>

namespace brimlake {

namespace {
constexpr std::string_view kAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
static_assert(kAlphabet.size() == 85);
}  // namespace

std::string z85_encode(std::span<const std::uint8_t> bytes) {
  assert(bytes.size() % 4 == 0);
  std::string text(bytes.size() / 4 * 5, '\0');
  for (std::size_t group = 0; group < bytes.size() / 4; ++group) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | bytes[group * 4 + i];
    for (std::size_t digit = 5; digit-- > 0;) {
      text[group * 5 + digit] = kAlphabet[value % 85];
      value /= 85;
    }
  }
  return text;
}

}  // namespace brimlake
