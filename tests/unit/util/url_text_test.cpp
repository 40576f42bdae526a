#include "util/url_text.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace brimlake {
namespace {

struct TextCase {
  std::string_view input;
  std::string_view expected;
};

TEST(PercentDecode, DecodesHexEscapesAndKeepsMalformedOnes) {
  const TextCase cases[] = {
      {"/%69ndex.html", "/index.html"},
      {"/a%2Fb", "/a/b"},
      {"%e2%82%ac", "\xE2\x82\xAC"},
      {"a+b", "a+b"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
      {"%00", std::string_view("\0", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(percent_decode(c.input), c.expected);
  }
}

TEST(Utf8WithReplacement, KeepsValidTextAndReplacesEachMaximalInvalidPart) {
  const TextCase cases[] = {
      {"plain ascii", "plain ascii"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong: two lone bytes
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xE2\x82"
       "x",
       "\xEF\xBF\xBD"
       "x"},                             // truncated sequence: one replacement
      {"\xF0\x9F\x98", "\xEF\xBF\xBD"},  // cut off at the end
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
      {"\x80", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    EXPECT_EQ(utf8_with_replacement(c.input), c.expected);
  }
}

}  // namespace
}  // namespace brimlake
