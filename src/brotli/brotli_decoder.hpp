#pragma once
// Our own Brotli decoder (RFC 7932), for toolchains without the system's libbrotli. It decodes
// one complete stream held in memory; speed matters less than being small and strict.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimlake::brotli {

inline constexpr std::size_t kDefaultOutputLimit = std::size_t{64} << 20U;

// The bytes of one complete stream. A corrupt or truncated stream, bytes after its end, or an
// output longer than `output_limit` give nothing.
std::optional<std::string> decode(std::string_view stream,
                                  std::size_t output_limit = kDefaultOutputLimit);

}  // namespace brimlake::brotli
