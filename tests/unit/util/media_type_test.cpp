// Content-Type values: valid media types and their essence.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "util/media_type.hpp"

namespace brimlake {
namespace {

TEST(MediaType, ValidTypesGiveTheirLowerCaseEssence) {
  const std::vector<std::pair<std::string_view, std::optional<std::string>>> cases{
      {"application/json", "application/json"},
      {"Application/JSON", "application/json"},
      {" application/json\t", "application/json"},
      {"application/json; charset=utf-8", "application/json"},
      {"application/json;charset=\"utf-8\";q=1", "application/json"},
      {"text/plain; note=\"a \\\"quoted\\\" ;value\"", "text/plain"},
      {"application/vnd.api+json", "application/vnd.api+json"},
      {"a/b;", "a/b"},
      {"a/b ; ; x=y", "a/b"},
      {"", std::nullopt},
      {"json", std::nullopt},
      {"application json", std::nullopt},
      {"application/", std::nullopt},
      {"/json", std::nullopt},
      {"application/json/x", std::nullopt},
      {"application/json; charset", std::nullopt},
      {"application/json; =utf-8", std::nullopt},
      {"application/json; charset=", std::nullopt},
      {"application/json; charset=\"open", std::nullopt},
      {"application/json; charset=a b", std::nullopt},
      {"appl\xC3\xA9/json", std::nullopt},
      {"application/json\x01", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(media_type_essence(value), expected);
  }
}

}  // namespace
}  // namespace brimlake
