#pragma once
// URI parsing for everything that reads an address. Boost.URL 1.81 trips an internal assertion
// on texts holding characters no URI may contain (e.g. "a: ") and on a scheme followed by one
// lone "?", "#", "[" or "]" (e.g. "https:?"); such texts are refused before they reach it. Every
// address we parse goes through here.

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>
#include <string_view>

namespace brimlake {

// Only the characters RFC 3986 allows in a URI: unreserved, reserved and "%".
bool has_only_uri_characters(std::string_view text);

boost::urls::result<boost::urls::url_view> parse_uri(std::string_view text);
boost::urls::result<boost::urls::url_view> parse_absolute_uri(std::string_view text);

}  // namespace brimlake
