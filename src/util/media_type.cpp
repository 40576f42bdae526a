#include "util/media_type.hpp"

#include <algorithm>
#include <cstdint>

#include "util/ascii_text.hpp"

namespace brimlake {

namespace {

bool is_tchar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads from the front of `text` as long as `accept` holds.
template <class Predicate>
std::string_view take_while(std::string_view& text, Predicate accept) {
  const auto end = std::find_if_not(text.begin(), text.end(), accept);
  const auto count = static_cast<std::size_t>(end - text.begin());
  const auto taken = text.substr(0, count);
  text.remove_prefix(count);
  return taken;
}

std::string_view take_token(std::string_view& text) { return take_while(text, is_tchar); }
void skip_blanks(std::string_view& text) { take_while(text, is_blank); }

bool is_quoted_text(std::uint8_t c) {
  return c == '\t' || c == ' ' || c == 0x21 || (c >= 0x23 && c <= 0x5B) ||
         (c >= 0x5D && c <= 0x7E) || c >= 0x80;
}
bool is_quotable(std::uint8_t c) { return c == '\t' || (c >= 0x20 && c != 0x7F); }

// A quoted-string at the front of `text`, consumed when well formed.
bool take_quoted_string(std::string_view& text) {
  if (!text.starts_with('"')) return false;
  std::size_t i = 1;
  while (i < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c == '"') {
      text.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\') {
      if (i + 1 >= text.size() || !is_quotable(static_cast<std::uint8_t>(text[i + 1]))) {
        return false;
      }
      i += 2;
    } else if (is_quoted_text(c)) {
      ++i;
    } else {
      return false;
    }
  }
  return false;
}

// name "=" (token / quoted-string)
bool take_parameter(std::string_view& text) {
  if (take_token(text).empty() || !text.starts_with('=')) return false;
  text.remove_prefix(1);
  if (text.starts_with('"')) return take_quoted_string(text);
  return !take_token(text).empty();
}

}  // namespace

std::optional<std::string> media_type_essence(std::string_view value) {
  std::string_view rest = value;
  skip_blanks(rest);
  const auto start = rest;
  if (take_token(rest).empty() || !rest.starts_with('/')) return std::nullopt;
  rest.remove_prefix(1);
  if (take_token(rest).empty()) return std::nullopt;
  const auto essence = start.substr(0, start.size() - rest.size());

  // *( OWS ";" OWS [ parameter ] ) OWS
  skip_blanks(rest);
  while (rest.starts_with(';')) {
    rest.remove_prefix(1);
    skip_blanks(rest);
    if (!rest.empty() && rest.front() != ';' && !take_parameter(rest)) return std::nullopt;
    skip_blanks(rest);
  }
  if (!rest.empty()) return std::nullopt;
  return ascii_lower(essence);
}

}  // namespace brimlake
