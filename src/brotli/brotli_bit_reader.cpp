#include "brotli/brotli_bit_reader.hpp"

#include <algorithm>

#include "brotli/brotli_stream_error.hpp"

namespace brimlake::brotli {

std::uint32_t BitReader::read(unsigned count) {
  std::uint32_t value = 0;
  for (unsigned done = 0; done < count;) {
    const std::size_t byte_index = position_ / 8;
    require(byte_index < bytes_.size());
    const unsigned offset = position_ % 8;
    const unsigned taken = std::min(8 - offset, count - done);
    const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[byte_index]));
    value |= ((byte >> offset) & ((1U << taken) - 1)) << done;
    done += taken;
    position_ += taken;
  }
  return value;
}

void BitReader::skip_to_byte_boundary() {
  const unsigned offset = position_ % 8;
  if (offset != 0) require(read(8 - offset) == 0);
}

std::string_view BitReader::read_bytes(std::size_t count) {
  const std::size_t start = position_ / 8;
  require(position_ % 8 == 0 && count <= bytes_.size() - start);
  position_ += count * 8;
  return bytes_.substr(start, count);
}

}  // namespace brimlake::brotli
