// brotli_decode() through our own decoder, for toolchains without libbrotli.
#include "bridge/asset_brotli.hpp"
#include "bridge/brotli_decoder.hpp"

namespace brimlake::bridge {

std::optional<std::string> brotli_decode(std::string_view stream) {
  return brotli::decode(stream, kMaxDecodedAssetSize);
}

}  // namespace brimlake::bridge
