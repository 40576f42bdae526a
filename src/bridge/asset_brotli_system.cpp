// brotli_decode() through the system's libbrotli, where the toolchain has it.
#include "bridge/asset_brotli.hpp"
#include "bridge/system_brotli_decoder.hpp"

namespace brimlake::bridge {

std::optional<std::string> brotli_decode(std::string_view stream) {
  return system_brotli::decode(stream, kMaxDecodedAssetSize);
}

}  // namespace brimlake::bridge
