#include <windows.h>

#include "events/unicode_alphanumeric.hpp"

namespace brimlake::events {

// The system's classes cover the Basic Multilingual Plane; a code point beyond it is written as
// a surrogate pair, which GetStringTypeW classes as neither letter nor digit.
bool is_unicode_alphanumeric(char32_t c) {
  if (c > 0xFFFF) return false;
  const auto unit = static_cast<wchar_t>(c);
  WORD type = 0;
  if (!GetStringTypeW(CT_CTYPE1, &unit, 1, &type)) return false;
  return (type & (C1_ALPHA | C1_DIGIT)) != 0;
}

}  // namespace brimlake::events
