#include "assets/asset_key.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace brimlake::assets {
namespace {

TEST(AssetKey, NormalisesSeparatorsAndSegmentsButKeepsDotDot) {
  struct Case {
    std::string_view path;
    std::string_view key;
  };
  const Case cases[] = {
      {"index.html", "/index.html"},
      {"/index.html", "/index.html"},
      {"index.html/", "/index.html"},
      {"assets\\app.js", "/assets/app.js"},
      {"//a///b//", "/a/b"},
      {"./a/./b/.", "/a/b"},
      {"a/../index.html", "/a/../index.html"},
      {"..", "/.."},
      {"a/.hidden", "/a/.hidden"},
      {"", "/"},
      {"/", "/"},
      {"\\./", "/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(asset_key(c.path), c.key);
  }
}

}  // namespace
}  // namespace brimlake::assets
