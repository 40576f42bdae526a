#pragma once
// The build-time half of the asset codec: only the packer compresses, on the build machine.

#include <optional>
#include <string>
#include <string_view>

namespace brimlake::brotli {

// Compresses at the highest quality: assets are packed once, at build time, and decoding costs
// the same at any quality. Gives nothing only if the encoder fails.
std::optional<std::string> brotli_encode(std::string_view data);

}  // namespace brimlake::brotli
