// brotli_encode for builds whose toolchain has no Brotli encoder (the Windows cross build): the
// tests' asset tables are then written as uncompressed meta-blocks, which every decoder must read.

#include "support/brotli_stream_writer.hpp"
#include "tools/brotli_encode.hpp"

namespace brimlake::brotli {

std::optional<std::string> brotli_encode(std::string_view data) {
  constexpr std::size_t kLargestBlock = 1 << 16;  // what four length nibbles can say
  testing::BrotliStreamWriter stream;
  stream.window_16();
  while (!data.empty()) {
    const auto block = data.substr(0, kLargestBlock);
    stream.meta_block(block.size(), false, true).aligned_bytes(block);
    data.remove_prefix(block.size());
  }
  return stream.last_empty_meta_block().bytes();
}

}  // namespace brimlake::brotli
