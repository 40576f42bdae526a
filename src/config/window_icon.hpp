#pragma once
// An RGBA window icon, as the context keeps its default one.

#include <cstdint>
#include <vector>

namespace brimlake::config {

struct WindowIcon {
  std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, rows top to bottom
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

}  // namespace brimlake::config
