#include "bridge/asset_brotli.hpp"

#include <brotli/decode.h>
#include <brotli/encode.h>

#include <array>
#include <cstdint>
#include <memory>

namespace brimlake::bridge {

namespace {
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
}  // namespace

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

std::optional<std::string> brotli_decode(std::string_view stream) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  const auto* next_in = reinterpret_cast<const std::uint8_t*>(stream.data());
  std::size_t available_in = stream.size();
  std::array<std::uint8_t, 4096> chunk{};
  std::string decoded;
  while (true) {
    std::uint8_t* next_out = chunk.data();
    std::size_t available_out = chunk.size();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                      &available_out, &next_out, nullptr);
    decoded.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0) return std::nullopt;  // trailing bytes: not one clean stream
      return decoded;
    }
    // An error, or a stream that ends early and wants more input than there is.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

}  // namespace brimlake::bridge
