#include "assets/window_origin.hpp"

#include <algorithm>
#include <boost/url/parse.hpp>

#include "util/uri.hpp"

namespace brimlake::assets {

namespace {

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

bool is_default_port(std::string_view scheme, std::string_view port) {
  return port.empty() || (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
}

}  // namespace

std::string local_origin(std::string_view scheme_name, LocalOriginForm form) {
  const std::string name = ascii_lower(scheme_name);
  return form == LocalOriginForm::HttpDotLocalhost ? "http://" + name + ".localhost"
                                                   : name + "://localhost";
}

std::string window_origin(std::string_view webview_url, LocalOriginForm form) {
  const auto url = brimlake::parse_uri(webview_url);
  if (!url) return "null";
  const std::string scheme = ascii_lower(url->scheme());
  if (scheme == "data") return "null";
  if (scheme != "http" && scheme != "https") return local_origin(scheme, form);

  if (url->encoded_host().empty()) return "null";  // "http:path" names no origin
  std::string origin = scheme + "://" + ascii_lower(url->encoded_host());
  if (!is_default_port(scheme, url->port())) {
    origin += ':';
    origin += url->port();
  }
  return origin;
}

}  // namespace brimlake::assets
