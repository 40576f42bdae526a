#pragma once
// An asset table built in the test, compressed the way the build step compresses.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/page_asset_table.hpp"
#include "tools/brotli_encode.hpp"

namespace brimlake::assets::testing {

class TestAssetTable {
 public:
  TestAssetTable& add(std::string key, std::string_view body) {
    auto compressed = brotli::brotli_encode(body);
    EXPECT_TRUE(compressed.has_value());
    return add_stored(std::move(key), compressed.value_or(""));
  }

  // Stores the bytes as they are, e.g. a stream that cannot be decoded.
  TestAssetTable& add_stored(std::string key, std::string stored) {
    storage_.emplace_back(std::move(key), std::move(stored));
    entries_.push_back({storage_.back().first, storage_.back().second});
    table_.assets = entries_;
    return *this;
  }

  [[nodiscard]] const PageAssetTable& table() const { return table_; }

 private:
  std::deque<std::pair<std::string, std::string>> storage_;  // never moves its elements
  std::vector<AssetEntry> entries_;
  PageAssetTable table_;
};

}  // namespace brimlake::assets::testing
