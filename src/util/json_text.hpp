#pragma once
// JSON text of values that go to a page, as an HTTP body or as a literal inside a script.

#include <nlohmann/json.hpp>
#include <string>

namespace brimlake {

// Compact JSON, ASCII only (other characters as \u escapes), so the text is also a valid
// JavaScript literal. Invalid UTF-8 in strings becomes U+FFFD instead of failing.
std::string json_text(const nlohmann::json& value);

}  // namespace brimlake
