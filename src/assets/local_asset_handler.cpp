#include "assets/local_asset_handler.hpp"

#include <array>
#include <optional>
#include <string>

#include "assets/asset_key.hpp"
#include "assets/asset_lookup.hpp"
#include "assets/content_type.hpp"
#include "util/url_text.hpp"

namespace brimlake::assets {

namespace {

constexpr std::string_view kIndexPage = "index.html";

// The decoded path the request names, without query, fragment, one trailing `/` and one leading
// `/`; the index page when that leaves nothing. An address outside the local origin names no
// path, so it gets the index page too.
std::string requested_path(std::string_view local_origin, std::string_view request_url) {
  const auto address = request_url.substr(0, request_url.find_first_of("?#"));
  auto raw =
      address.starts_with(local_origin) ? address.substr(local_origin.size()) : std::string_view{};
  if (raw.ends_with('/')) raw.remove_suffix(1);
  std::string path = utf8_with_replacement(percent_decode(raw));
  if (path.empty()) return std::string(kIndexPage);
  if (path.starts_with('/')) path.erase(0, 1);
  return path;
}

struct ResolvedAsset {
  std::string key;
  std::string body;
};

// The first candidate that decodes: the path itself, as a page, as a folder's index, and finally
// the index page.
std::optional<ResolvedAsset> resolve_asset(const PageAssetTable& table, const std::string& path) {
  const std::array candidates{asset_key(path), asset_key(path + ".html"),
                              asset_key(path + "/index.html"), asset_key(kIndexPage)};
  for (const auto& key : candidates) {
    if (auto body = lookup_asset(table, key)) return ResolvedAsset{key, std::move(*body)};
  }
  return std::nullopt;
}

}  // namespace

HttpResponse answer_local_asset(const PageAssetTable& table, std::string_view local_origin,
                                std::string_view request_url, std::string_view window_origin) {
  const std::string path = requested_path(local_origin, request_url);
  HttpResponse response;
  response.set_header("Access-Control-Allow-Origin", std::string(window_origin));

  auto asset = resolve_asset(table, path);
  if (!asset) {
    response.status = 500;
    response.set_header("Content-Type", "text/plain");
    response.body = "asset not found: " + path;
    return response;
  }
  if (asset->key.ends_with(".html")) asset->body = utf8_with_replacement(asset->body);
  response.set_header("Content-Type", std::string(choose_content_type(path, asset->body)));
  response.body = std::move(asset->body);
  return response;
}

}  // namespace brimlake::assets
