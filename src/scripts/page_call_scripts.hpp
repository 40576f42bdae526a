#pragma once
// One-line scripts the host runs in a page to answer it. Values go in only as JSON literals.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace brimlake::scripts {

// Calls the bridge object's runCallback with the callback id and the value.
std::string run_callback_script(std::uint32_t callback, const nlohmann::json& value);

// Writes the text to the page console as an error.
std::string console_error_script(std::string_view text);

}  // namespace brimlake::scripts
