#pragma once
// Reads a window definition from a JSON object: every setting under its camel-case key or an
// alias, null for an optional setting means absent, omitted settings take their defaults.
// Unknown and repeated keys are errors, so a typo never silently falls back to a default.

#include <string_view>

#include "config/window_definition.hpp"
#include "util/result.hpp"

namespace brimlake::config {

Result<WindowDefinition> read_window_definition(std::string_view json_text);

}  // namespace brimlake::config
