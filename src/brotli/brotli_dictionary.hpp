#pragma once
// The static dictionary of Brotli streams: 122,784 bytes of words of 4 to 24 letters that a
// stream can refer to, each through one of 121 transforms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brimlake::brotli {

inline constexpr std::size_t kDictionarySize = 122784;

// The dictionary's bytes, taken from the system's Brotli library when building.
std::string_view static_dictionary();

// The transformed word a reference of `length` (the copy length) and `word_id` stands for:
// the id's low bits pick the word of that length, its high bits the transform. Nothing for
// a length without words or a transform that does not exist.
std::optional<std::string> dictionary_word(unsigned length, std::uint32_t word_id);

}  // namespace brimlake::brotli
