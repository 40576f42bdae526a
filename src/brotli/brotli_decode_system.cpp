// brotli_decode() through the system's libbrotli, where the toolchain has it.
#include "brotli/brotli_decode.hpp"
#include "brotli/system_brotli_decoder.hpp"

namespace brimlake::brotli {

std::optional<std::string> brotli_decode(std::string_view stream) {
  return system_brotli::decode(stream, kMaxDecodedAssetSize);
}

}  // namespace brimlake::brotli
