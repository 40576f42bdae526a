#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/page_asset_table.hpp"

namespace brimlake::assets {

// The decoded body stored under `key`. Decodes on every call (nothing is cached); a stream that
// fails to decode counts as absent.
std::optional<std::string> lookup_asset(const PageAssetTable& table, std::string_view key);

}  // namespace brimlake::assets
