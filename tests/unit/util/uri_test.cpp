#include "util/uri.hpp"

#include <gtest/gtest.h>

namespace brimlake {
namespace {

TEST(Uri, ParsesOrdinaryAddresses) {
  for (const char* text : {"https://app.brimlake.dev/", "brimlake://localhost/index.html?x=1",
                           "http://127.0.0.1:47615/a%20b", "a:b", "a:?x", "data:text/html,hi"}) {
    EXPECT_TRUE(parse_uri(text).has_value()) << text;
    EXPECT_TRUE(parse_absolute_uri(text).has_value()) << text;
  }
  // An absolute URI has no fragment; a relative reference is no URI at all.
  EXPECT_TRUE(parse_uri("brimlake://localhost/#top").has_value());
  EXPECT_FALSE(parse_absolute_uri("brimlake://localhost/#top").has_value());
  EXPECT_FALSE(parse_absolute_uri("index.html").has_value());
}

// Texts that crash the URL library's own checks are refused before they reach it.
TEST(Uri, RefusesTextsNoUriHolds) {
  for (const char* text :
       {"a: ", "https:?", "a:#", "https:]", "a:[", "http://a b/", "a:\n", "https://h/\xc3\xa9"}) {
    EXPECT_FALSE(parse_uri(text).has_value()) << text;
    EXPECT_FALSE(parse_absolute_uri(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace brimlake
