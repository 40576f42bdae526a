#include "brotli_reference_encoder.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace brimlake::testing {

std::string reference_encode(std::string_view data, const EncoderSettings& settings) {
  const std::unique_ptr<BrotliEncoderState, void (*)(BrotliEncoderState*)> encoder(
      BrotliEncoderCreateInstance(nullptr, nullptr, nullptr), BrotliEncoderDestroyInstance);
  const std::array<std::pair<BrotliEncoderParameter, int>, 5> parameters = {{
      {BROTLI_PARAM_QUALITY, settings.quality},
      {BROTLI_PARAM_LGWIN, settings.window_bits},
      {BROTLI_PARAM_MODE, static_cast<int>(settings.mode)},
      {BROTLI_PARAM_NPOSTFIX, settings.postfix_bits},
      {BROTLI_PARAM_NDIRECT, settings.direct_codes},
  }};
  for (const auto& [parameter, value] : parameters) {
    if (!encoder ||
        !BrotliEncoderSetParameter(encoder.get(), parameter, static_cast<std::uint32_t>(value))) {
      throw std::invalid_argument("libbrotli refuses an encoder setting");
    }
  }

  const auto* next_in = reinterpret_cast<const std::uint8_t*>(data.data());
  std::size_t available_in = data.size();
  std::array<std::uint8_t, 65536> chunk{};
  std::string encoded;
  while (!BrotliEncoderIsFinished(encoder.get())) {
    std::uint8_t* next_out = chunk.data();
    std::size_t available_out = chunk.size();
    if (!BrotliEncoderCompressStream(encoder.get(), BROTLI_OPERATION_FINISH, &available_in,
                                     &next_in, &available_out, &next_out, nullptr)) {
      throw std::runtime_error("libbrotli failed to encode");
    }
    encoded.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - available_out);
  }
  return encoded;
}

}  // namespace brimlake::testing
