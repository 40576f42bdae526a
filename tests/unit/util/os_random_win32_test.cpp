#include "util/os_random_win32.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "util/os_random.hpp"

namespace brimlake {
namespace {

int fake_prng_calls = 0;

BOOL WINAPI fake_process_prng(PBYTE data, SIZE_T size) {
  ++fake_prng_calls;
  for (SIZE_T i = 0; i < size; ++i) data[i] = static_cast<BYTE>(0xA0 + i);
  return TRUE;
}

TEST(OsRandomWin32, ProcessPrngIsPreferredWhereTheSystemHasIt) {
  const OsRandomSource source = choose_os_random_source(&fake_process_prng);
  EXPECT_EQ(source.name, "ProcessPrng");
  std::array<std::uint8_t, 16> bytes{};
  fake_prng_calls = 0;
  ASSERT_TRUE(source.fill(bytes).ok());
  EXPECT_EQ(fake_prng_calls, 1);
  EXPECT_EQ(bytes[0], 0xA0);
  EXPECT_EQ(bytes[15], 0xAF);
}

// Two draws of 16 bytes from a working generator are equal with probability 2^-128.
void expect_two_different_draws(const std::function<Result<void>(std::span<std::uint8_t>)>& fill) {
  std::array<std::uint8_t, 16> first{};
  std::array<std::uint8_t, 16> second{};
  ASSERT_TRUE(fill(first).ok());
  ASSERT_TRUE(fill(second).ok());
  EXPECT_NE(first, second);
  EXPECT_NE(first, (std::array<std::uint8_t, 16>{}));
}

TEST(OsRandomWin32, FallbackGeneratorGivesVaryingBytes) {
  const OsRandomSource source = choose_os_random_source(nullptr);
  EXPECT_EQ(source.name, "BCryptGenRandom");
  expect_two_different_draws(source.fill);
}

TEST(OsRandomWin32, TheProcessSourceWorksOnThisSystem) {
  // Wine 8 has no ProcessPrng, so this takes the fallback there and ProcessPrng on Windows.
  expect_two_different_draws(&fill_os_random);
}

}  // namespace
}  // namespace brimlake
