#pragma once
// The 121 transforms of static dictionary words: a prefix, a change to the word itself (cut
// letters off either end, or make its first or every letter upper case) and a suffix.

#include <cstdint>
#include <string>
#include <string_view>

namespace brimlake::brotli {

inline constexpr std::uint32_t kTransformCount = 121;

// The word after transform `id` (below kTransformCount).
std::string apply_transform(std::uint32_t id, std::string_view word);

}  // namespace brimlake::brotli
