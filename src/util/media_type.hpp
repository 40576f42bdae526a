#pragma once
// Content-Type values of bridge requests, read by the media-type grammar of HTTP.

#include <optional>
#include <string>
#include <string_view>

namespace brimlake {

// "type/subtype" in ASCII lower case when `value` is a valid media type (tokens, optional
// parameters of token or quoted-string values, optional blanks around the whole); nothing when it
// is not one. Parameters are checked but not returned.
std::optional<std::string> media_type_essence(std::string_view value);

}  // namespace brimlake
