#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/page_asset_table.hpp"

namespace brimlake::bridge {

// The decoded body stored under `key`. Decodes on every call (nothing is cached); a stream that
// fails to decode counts as absent.
std::optional<std::string> lookup_asset(const PageAssetTable& table, std::string_view key);

}  // namespace brimlake::bridge
