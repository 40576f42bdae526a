#pragma once
// Event names: letters and digits in the Unicode sense, `-`, `/`, `:` and `_`; the empty name
// passes. Letters and digits are judged by the C library's wide-character classes under the
// "C.UTF-8" locale, after the name is decoded from UTF-8; a name that is not valid UTF-8 fails.

#include <string_view>

#include "modules/invocation.hpp"
#include "util/result.hpp"

namespace brimlake::events {

[[nodiscard]] bool is_valid_event_name(std::string_view name);

// A name a page sent as the argument `argument`: the name or the invalid-args error.
Result<std::string> event_name_argument(const modules::Invocation& call, std::string_view argument);

// A name given by host code: nothing or the error naming it.
Result<void> check_host_event_name(std::string_view name);

}  // namespace brimlake::events
