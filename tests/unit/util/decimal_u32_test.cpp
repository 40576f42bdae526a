// Decimal unsigned 32-bit numbers as headers and channel ids carry them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/decimal_u32.hpp"

namespace brimlake {
namespace {

TEST(DecimalU32, AcceptsDigitsWithOneOptionalPlus) {
  const std::vector<std::pair<std::string_view, std::optional<std::uint32_t>>> cases{
      {"0", 0u},
      {"7", 7u},
      {"+7", 7u},
      {"007", 7u},
      {"4294967295", 4294967295u},
      {"+0004294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++7", std::nullopt},
      {" 7", std::nullopt},
      {"7 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"\xD9\xA3", std::nullopt},  // ARABIC-INDIC DIGIT THREE
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_decimal_u32(text), expected);
  }
}

}  // namespace
}  // namespace brimlake
