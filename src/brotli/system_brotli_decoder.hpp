#pragma once
// libbrotli's decoder behind the same contract as our own (brotli_decoder.hpp), where the
// toolchain has libbrotli.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimlake::brotli::system_brotli {

// The bytes of one complete stream. A corrupt or truncated stream, bytes after its end, or an
// output longer than `output_limit` give nothing.
std::optional<std::string> decode(std::string_view stream, std::size_t output_limit);

}  // namespace brimlake::brotli::system_brotli
