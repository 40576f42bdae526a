// brotli_decode() through our own decoder, for toolchains without libbrotli.
#include "brotli/brotli_decode.hpp"
#include "brotli/brotli_decoder.hpp"

namespace brimlake::brotli {

std::optional<std::string> brotli_decode(std::string_view stream) {
  return brotli::decode(stream, kMaxDecodedAssetSize);
}

}  // namespace brimlake::brotli
