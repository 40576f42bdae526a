// The build-time packer, checked through a folder packed by the build like the front-end folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/asset_lookup.hpp"
#include "assets/page_asset_table.hpp"

namespace brimlake::assets {

const PageAssetTable& packed_fixture_assets();

namespace {

std::string read_fixture(const std::string& relative_path) {
  // The names are UTF-8; a plain narrow path would be read in the system's code page on Windows.
  const std::filesystem::path path = std::filesystem::path(BRIMLAKE_PACK_FIXTURE_DIR) /
                                     std::u8string(relative_path.begin(), relative_path.end());
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << relative_path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackAssets, KeysEveryFileButDotFilesInKeyOrder) {
  std::vector<std::string_view> keys;
  for (const auto& entry : packed_fixture_assets().assets) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string_view>{"/page.html",
                                                 "/sub dir/\xC3\xA9"
                                                 "1.txt"}));
  EXPECT_TRUE(packed_fixture_assets().global_hashes.empty());
  EXPECT_TRUE(packed_fixture_assets().page_hashes.empty());
}

TEST(PackAssets, BodiesDecodeToTheFilesWithEveryPlaceholderFilledIn) {
  EXPECT_EQ(lookup_asset(packed_fixture_assets(), "/page.html"),
            "<p>swapped & more and swapped & more</p>\r\n");
  const auto text = lookup_asset(packed_fixture_assets(),
                                 "/sub dir/\xC3\xA9"
                                 "1.txt");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, read_fixture("sub dir/\xC3\xA9"
                                "1.txt"));
}

}  // namespace
}  // namespace brimlake::assets
