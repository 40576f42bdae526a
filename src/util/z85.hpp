#pragma once
// Z85 (ZeroMQ RFC 32) text of binary data whose length is a multiple of four.

#include <cstdint>
#include <span>
#include <string>

namespace brimlake {

std::string z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace brimlake
