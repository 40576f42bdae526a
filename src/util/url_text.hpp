#pragma once
// Text handling for local asset requests: request paths arrive percent-encoded, and pages are
// served as UTF-8.

#include <string>
#include <string_view>

namespace brimlake {

// Replaces each `%` followed by two hex digits with the byte they name; any other `%` stays as
// it is. `+` is an ordinary character in paths.
std::string percent_decode(std::string_view text);

// The bytes read as UTF-8, each maximal invalid subsequence replaced by U+FFFD.
std::string utf8_with_replacement(std::string_view bytes);

}  // namespace brimlake
