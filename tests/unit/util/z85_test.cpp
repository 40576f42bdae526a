#include "util/z85.hpp"

#include <gtest/gtest.h>

#include <array>

namespace brimlake {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  // The 8-byte example of the Z85 definition.
  const std::array<std::uint8_t, 8> hello{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(hello), "HelloWorld");
}

TEST(Z85, EncodesExtremeGroups) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}), "%nSc0");
  EXPECT_EQ(z85_encode(std::span<const std::uint8_t>{}), "");
}

}  // namespace
}  // namespace brimlake
