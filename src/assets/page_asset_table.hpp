#pragma once
// The front-end files compiled into the program: each body is stored as a Brotli stream under its
// asset key. The table is immutable and shared between threads without locks.

#include <span>
#include <string_view>

namespace brimlake::assets {

struct AssetEntry {
  std::string_view key;     // e.g. "/index.html", see asset_key()
  std::string_view brotli;  // the compressed body
};

struct PageAssetTable {
  std::span<const AssetEntry> assets;
  // Content-security hashes for all pages and per page; empty while no content policy exists.
  std::span<const std::string_view> global_hashes;
  std::span<const std::string_view> page_hashes;
};

// The table made from the front-end folder at build time; its packed source is part of the app
// library (src/app/CMakeLists.txt).
const PageAssetTable& compiled_in_assets();

}  // namespace brimlake::assets
