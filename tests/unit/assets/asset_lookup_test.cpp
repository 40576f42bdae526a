#include "assets/asset_lookup.hpp"

#include <gtest/gtest.h>

#include <string>

#include "brotli/brotli_decode.hpp"
#include "support/test_asset_table.hpp"
#include "tools/brotli_encode.hpp"

namespace brimlake::assets {
namespace {

using testing::TestAssetTable;

std::string remote_target() {
  std::string url = BRIMLAKE_REMOTE_URL;
  if (url.ends_with('/')) url.pop_back();
  return url;
}

TEST(CompiledInAssets, HoldTheRedirectPageAndNoHashes) {
  const auto& table = compiled_in_assets();
  ASSERT_EQ(table.assets.size(), 1U);
  EXPECT_EQ(table.assets[0].key, "/index.html");
  EXPECT_TRUE(table.global_hashes.empty());
  EXPECT_TRUE(table.page_hashes.empty());
}

TEST(CompiledInAssets, RedirectPageIsFourCrLfLinesForwardingToTheRemoteAddress) {
  const auto page = lookup_asset(compiled_in_assets(), "/index.html");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(*page,
            "<!doctype html>\r\n"
            "<meta charset=\"utf-8\" />\r\n"
            "<title>brimlake</title>\r\n"
            "<meta http-equiv=\"refresh\" content=\"0; url=" +
                remote_target() + "\" />\r\n");
  EXPECT_FALSE(remote_target().ends_with('/'));
}

TEST(AssetLookup, DecodesOnEveryCallAndMissesUnknownKeys) {
  TestAssetTable assets;
  assets.add("/app.js", "console.log(1);");
  EXPECT_EQ(lookup_asset(assets.table(), "/app.js"), "console.log(1);");
  EXPECT_EQ(lookup_asset(assets.table(), "/app.js"), "console.log(1);");
  EXPECT_EQ(lookup_asset(assets.table(), "app.js"), std::nullopt);  // keys are exact
  EXPECT_EQ(lookup_asset(assets.table(), "/other.js"), std::nullopt);
  EXPECT_EQ(lookup_asset(PageAssetTable{}, "/app.js"), std::nullopt);
}

TEST(AssetLookup, StreamThatFailsToDecodeCountsAsAbsent) {
  const auto good = brotli::brotli_encode(std::string(1000, 'x') + "end").value();
  TestAssetTable assets;
  assets.add_stored("/garbage", "not brotli at all")
      .add_stored("/empty", "")
      .add_stored("/truncated", good.substr(0, good.size() - 2))
      .add_stored("/trailing", good + "tail")
      .add_stored("/good", good);
  for (const auto* key : {"/garbage", "/empty", "/truncated", "/trailing"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(lookup_asset(assets.table(), key), std::nullopt);
  }
  EXPECT_EQ(lookup_asset(assets.table(), "/good"), std::string(1000, 'x') + "end");
}

TEST(AssetBrotli, RoundTripsLargeAndBinaryBodies) {
  std::string body;
  for (std::size_t i = 0; i < 300000; ++i) body += static_cast<char>((i * 7919U) % 251U);
  const auto encoded = brotli::brotli_encode(body);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(brotli::brotli_decode(*encoded), body);
  EXPECT_EQ(brotli::brotli_decode(brotli::brotli_encode("").value()), "");
}

}  // namespace
}  // namespace brimlake::assets
