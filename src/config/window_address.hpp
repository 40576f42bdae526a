#pragma once
// What a window's web view shows: a remote page, a page of the embedded assets, or a page of a
// custom scheme.

#include <string>
#include <string_view>
#include <variant>

#include "util/result.hpp"

namespace brimlake::config {

struct RemoteAddress {  // http or https, loaded directly
  std::string url;
  friend bool operator==(const RemoteAddress&, const RemoteAddress&) = default;
};
struct LocalPage {  // a path served from the embedded assets
  std::string path;
  friend bool operator==(const LocalPage&, const LocalPage&) = default;
};
struct CustomSchemeAddress {  // loaded through the named scheme's handler
  std::string url;
  friend bool operator==(const CustomSchemeAddress&, const CustomSchemeAddress&) = default;
};

using WindowAddress = std::variant<RemoteAddress, LocalPage, CustomSchemeAddress>;

// A text that parses as an absolute URL is remote (http, https) or custom-scheme (any other
// scheme); anything else is a local page path.
WindowAddress classify_window_address(std::string_view text);

// The remote application's address must be an absolute http or https URL.
Result<RemoteAddress> parse_remote_address(std::string_view text);

}  // namespace brimlake::config
