#include "brotli/system_brotli_decoder.hpp"

#include <brotli/decode.h>

#include <array>
#include <cstdint>
#include <memory>

namespace brimlake::brotli::system_brotli {

namespace {
struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
}  // namespace

std::optional<std::string> decode(std::string_view stream, std::size_t output_limit) {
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
    if (decoded.size() > output_limit) return std::nullopt;
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0) return std::nullopt;  // trailing bytes: not one clean stream
      return decoded;
    }
    // An error, or a stream that ends early and wants more input than there is.
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
  }
}

}  // namespace brimlake::brotli::system_brotli
