#pragma once
// The LocalAssetHandler: answers every request of the app-asset scheme from the asset table.
// Any path falls back to the index page, so whatever reaches the local origin lands on it.

#include <string_view>

#include "assets/page_asset_table.hpp"
#include "util/http_message.hpp"

namespace brimlake::assets {

// Answers `request_url` (method, headers and body don't matter) for a web view whose page has
// `window_origin`. `local_origin` is where the scheme serves from, e.g. "brimlake://localhost".
// Never fails: a path no asset answers gets status 500 with a plain-text reason.
HttpResponse answer_local_asset(const PageAssetTable& table, std::string_view local_origin,
                                std::string_view request_url, std::string_view window_origin);

}  // namespace brimlake::assets
