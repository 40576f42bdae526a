#pragma once
// Callback ids and similar numbers arrive as text: decimal digits, one leading `+` allowed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace brimlake {

// The value of `text` when it is one optional `+` followed by one or more decimal digits and the
// value fits in 32 bits; nothing otherwise (no blanks, no sign `-`, no other characters).
std::optional<std::uint32_t> parse_decimal_u32(std::string_view text);

}  // namespace brimlake
