#pragma once
// Whether a code point is a letter or a digit of any script, by the system's character classes.

namespace brimlake::events {

bool is_unicode_alphanumeric(char32_t c);

}  // namespace brimlake::events
