// Our own Brotli decoder and libbrotli's read every stream alike: both fail, or both give the same
// bytes. The output limit keeps runs fast; both decoders honour it the same way.
#include <cstdint>
#include <string_view>

#include "brotli/brotli_decoder.hpp"
#include "brotli/system_brotli_decoder.hpp"
#include "fuzz_check.hpp"

using namespace brimlake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kOutputLimit = std::size_t{1} << 20U;
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  const auto ours = brotli::decode(stream, kOutputLimit);
  const auto theirs = brotli::system_brotli::decode(stream, kOutputLimit);
  if (ours.has_value() != theirs.has_value()) {
    fuzz::violated(ours ? "only our decoder accepts the stream"
                        : "only libbrotli accepts the stream");
  }
  if (ours && *ours != *theirs) fuzz::violated("the decoders give different bytes");
  return 0;
}
