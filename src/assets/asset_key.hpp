#pragma once

#include <string>
#include <string_view>

namespace brimlake::assets {

// The key an asset is stored and looked up under: `/` and `\` both separate segments, empty and
// "." segments are dropped, ".." is kept as it is (never resolved), and the rest is joined with
// `/` behind a leading `/`. "index.html", "/index.html" and "index.html/" all give "/index.html".
std::string asset_key(std::string_view path);

}  // namespace brimlake::assets
