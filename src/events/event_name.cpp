#include "events/event_name.hpp"

#include <cstdint>
#include <optional>

#include "events/unicode_alphanumeric.hpp"
#include "modules/command_args.hpp"

namespace brimlake::events {

namespace {

// One code point from the front of `text`, which is advanced past it; nothing for a malformed,
// overlong or surrogate sequence.
std::optional<char32_t> next_code_point(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  text.remove_prefix(length);
  return value;
}

bool is_name_character(char32_t c) {
  if (c == '-' || c == '/' || c == ':' || c == '_') return true;
  if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  return is_unicode_alphanumeric(c);
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
  while (!name.empty()) {
    const auto c = next_code_point(name);
    if (!c || !is_name_character(*c)) return false;
  }
  return true;
}

Result<std::string> event_name_argument(const modules::Invocation& call,
                                        std::string_view argument) {
  auto name = modules::command_argument<std::string>(call, argument);
  if (!name.ok()) return name;
  if (!is_valid_event_name(*name)) {
    return fail(
        modules::invalid_args(argument, call.command,
                              "Event name must include only alphanumeric characters, `-`, `/`, "
                              "`:` and `_`."));
  }
  return name;
}

Result<void> check_host_event_name(std::string_view name) {
  if (is_valid_event_name(name)) return {};
  return fail("only alphanumeric, '-', '/', ':', '_' permitted for event names: " +
              std::string(name));
}

}  // namespace brimlake::events
