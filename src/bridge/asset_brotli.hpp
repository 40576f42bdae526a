#pragma once
// Asset bodies are stored as Brotli streams: packed at build time, unpacked on every lookup.

#include <optional>
#include <string>
#include <string_view>

namespace brimlake::bridge {

// Compresses at the highest quality: assets are packed once, at build time, and decoding costs
// the same at any quality. Gives nothing only if the encoder fails.
std::optional<std::string> brotli_encode(std::string_view data);

// Decodes one complete Brotli stream. A corrupt or truncated stream, or bytes after its end, give
// nothing.
std::optional<std::string> brotli_decode(std::string_view stream);

}  // namespace brimlake::bridge
