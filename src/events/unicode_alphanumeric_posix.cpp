#include <locale.h>
#include <wctype.h>

#include "events/unicode_alphanumeric.hpp"

namespace brimlake::events {

namespace {
// Made once and kept: the classes must not depend on the process's current locale.
locale_t utf8_locale() {
  static const locale_t locale =
      newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}
}  // namespace

bool is_unicode_alphanumeric(char32_t c) {
  const locale_t locale = utf8_locale();
  return locale != nullptr && iswalnum_l(static_cast<wint_t>(c), locale) != 0;
}

}  // namespace brimlake::events
