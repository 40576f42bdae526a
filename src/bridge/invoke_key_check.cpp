#include "bridge/invoke_key_check.hpp"

#include <cstdint>

namespace brimlake::bridge {

bool invoke_key_matches(std::string_view expected, std::string_view given) {
  // Every byte of the expected key is visited whatever the given text holds; differences are
  // collected with OR instead of stopping at the first one.
  std::uint8_t difference = expected.size() == given.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const char other = i < given.size() ? given[i] : '\0';
    difference |= static_cast<std::uint8_t>(expected[i] ^ other);
  }
  return difference == 0;
}

}  // namespace brimlake::bridge
