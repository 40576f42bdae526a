#pragma once
// Asset bodies are stored as Brotli streams: packed at build time, unpacked on every lookup.
// Where the toolchain has libbrotli's decoder the program uses it; elsewhere (the Windows cross
// build) it uses our own. The build picks one implementation of this header.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brimlake::brotli {

// No asset is near this size; a stream that unpacks to more is refused rather than filling memory.
inline constexpr std::size_t kMaxDecodedAssetSize = std::size_t{64} << 20U;

// Decodes one complete Brotli stream. A corrupt or truncated stream, bytes after its end, or a
// body above kMaxDecodedAssetSize give nothing.
std::optional<std::string> brotli_decode(std::string_view stream);

}  // namespace brimlake::brotli
