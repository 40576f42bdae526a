#include "assets/asset_lookup.hpp"

#include <algorithm>

#include "brotli/brotli_decode.hpp"

namespace brimlake::assets {

std::optional<std::string> lookup_asset(const PageAssetTable& table, std::string_view key) {
  const auto entry = std::ranges::find(table.assets, key, &AssetEntry::key);
  if (entry == table.assets.end()) return std::nullopt;
  return brotli::brotli_decode(entry->brotli);
}

}  // namespace brimlake::assets
