#pragma once
// Deterministic sample data of the kinds a compressor treats differently: prose, markup, text in
// several scripts, numbers in binary, noise.

#include <cstddef>
#include <cstdint>
#include <string>

namespace brimlake::testing {

// English-like prose: common words in sentences, with capitals, commas and line breaks.
std::string english_like_text(std::size_t size, std::uint32_t seed = 1);

// HTML-like markup with attributes, links and prose between the tags.
std::string html_like_text(std::size_t size, std::uint32_t seed = 2);

// Words in Latin, Cyrillic, Devanagari and CJK scripts (one to three bytes per UTF-8 character).
std::string multilingual_text(std::size_t size, std::uint32_t seed = 3);

// Little-endian 32-bit samples of a slowly changing signal: small signed steps.
std::string binary_samples(std::size_t size, std::uint32_t seed = 4);

// Uniformly random bytes: nothing to compress.
std::string random_bytes(std::size_t size, std::uint32_t seed = 5);

}  // namespace brimlake::testing
