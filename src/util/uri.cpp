#include "util/uri.hpp"

#include <algorithm>
#include <boost/url/grammar/error.hpp>

namespace brimlake {

bool has_only_uri_characters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
  });
}

namespace {

// "scheme:?", "scheme:#", "scheme:[", "scheme:]": one character after the scheme that cannot
// start a path.
bool is_scheme_with_lone_mark(std::string_view text) {
  auto colon = text.find(':');
  return colon != std::string_view::npos && text.size() == colon + 2 &&
         std::string_view("?#[]").find(text.back()) != std::string_view::npos;
}

bool safe_for_boost(std::string_view text) {
  return has_only_uri_characters(text) && !is_scheme_with_lone_mark(text);
}

}  // namespace

boost::urls::result<boost::urls::url_view> parse_uri(std::string_view text) {
  if (!safe_for_boost(text)) return boost::urls::grammar::error::invalid;
  return boost::urls::parse_uri(text);
}

boost::urls::result<boost::urls::url_view> parse_absolute_uri(std::string_view text) {
  if (!safe_for_boost(text)) return boost::urls::grammar::error::invalid;
  return boost::urls::parse_absolute_uri(text);
}

}  // namespace brimlake
