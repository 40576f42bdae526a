#include "tools/brotli_encode.hpp"

#include <brotli/encode.h>

#include <cstdint>

namespace brimlake::brotli {

std::optional<std::string> brotli_encode(std::string_view data) {
  std::string encoded(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  if (encoded.empty()) return std::nullopt;  // too large to bound
  std::size_t encoded_size = encoded.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             data.size(), reinterpret_cast<const std::uint8_t*>(data.data()),
                             &encoded_size, reinterpret_cast<std::uint8_t*>(encoded.data()))) {
    return std::nullopt;
  }
  encoded.resize(encoded_size);
  return encoded;
}

}  // namespace brimlake::brotli
