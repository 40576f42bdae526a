#include "acl/label_glob.hpp"

#include <gtest/gtest.h>

namespace brimlake::acl {
namespace {

struct GlobCase {
  std::string_view pattern;
  std::string_view label;
  bool matches;
};

TEST(LabelGlob, MatchesWholeLabels) {
  const GlobCase cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "", false},
      {"", "", true},
      {"", "main", false},
      {"*", "", true},
      {"*", "any/label:with_parts", true},
      {"main*", "main", true},
      {"main*", "main-2", true},
      {"*-panel", "left-panel", true},
      {"*-panel", "left-panel-2", false},
      {"a*b*c", "abc", true},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYc-", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"?", "a", true},
      {"?", "", false},
      {"win?", "win1", true},
      {"win?", "win12", false},
      {"[abc]1", "b1", true},
      {"[abc]1", "d1", false},
      {"[a-c]x", "cx", true},
      {"[a-c]x", "Cx", false},
      {"[!a-c]x", "dx", true},
      {"[!a-c]x", "ax", false},
      {"[]]", "]", true},
      {"[!]]", "a", true},
      {"[!]]", "]", false},
      {"\\*", "*", true},
      {"\\*", "a", false},
      {"\\?x", "?x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + std::string(c.label));
    auto glob = LabelGlob::parse(c.pattern);
    ASSERT_TRUE(glob.ok()) << glob.error().message;
    EXPECT_EQ(glob->matches(c.label), c.matches);
    EXPECT_EQ(glob->source(), c.pattern);
  }
}

TEST(LabelGlob, RejectsMalformedPatterns) {
  for (std::string_view pattern : {"[abc", "main[", "[!", "[]", "trailing\\"}) {
    SCOPED_TRACE(pattern);
    auto glob = LabelGlob::parse(pattern);
    ASSERT_FALSE(glob.ok());
    EXPECT_NE(glob.error().message.find(pattern), std::string::npos);
  }
}

}  // namespace
}  // namespace brimlake::acl
