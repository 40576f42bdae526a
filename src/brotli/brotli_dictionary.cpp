#include "brotli/brotli_dictionary.hpp"

#include <array>

#include "brotli/brotli_transform.hpp"

namespace brimlake::brotli {

namespace {

constexpr unsigned kMinWordLength = 4;
constexpr unsigned kMaxWordLength = 24;

// How many words of each length there are, as a power of two.
constexpr std::array<std::uint8_t, kMaxWordLength + 1> kWordCountBits = {
    0, 0, 0, 0, 10, 10, 11, 11, 10, 10, 10, 10, 10, 9, 9, 8, 7, 7, 8, 7, 7, 6, 6, 5, 5};

// Where the words of each length start: the words are stored by length, shortest first.
constexpr std::array<std::uint32_t, kMaxWordLength + 2> kWordOffsets = [] {
  std::array<std::uint32_t, kMaxWordLength + 2> offsets{};
  for (unsigned length = kMinWordLength; length <= kMaxWordLength; ++length) {
    offsets[length + 1] = offsets[length] + (length << kWordCountBits[length]);
  }
  return offsets;
}();
static_assert(kWordOffsets[kMaxWordLength + 1] == kDictionarySize);

}  // namespace

std::optional<std::string> dictionary_word(unsigned length, std::uint32_t word_id) {
  if (length < kMinWordLength || length > kMaxWordLength) return std::nullopt;
  const unsigned bits = kWordCountBits[length];
  const std::uint32_t index = word_id & ((1U << bits) - 1);
  const std::uint32_t transform = word_id >> bits;
  if (transform >= kTransformCount) return std::nullopt;
  return apply_transform(transform,
                         static_dictionary().substr(kWordOffsets[length] + index * length, length));
}

}  // namespace brimlake::brotli
