#include "modules/command_args.hpp"

namespace brimlake::modules {

std::string invalid_args(std::string_view argument, std::string_view command,
                         std::string_view reason) {
  std::string text = "invalid args `";
  text.append(argument).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

namespace detail {

Result<const nlohmann::json*> find_argument(const modules::InvokePayload& payload,
                                            std::string_view name) {
  const auto* json = std::get_if<nlohmann::json>(&payload);
  if (json == nullptr) return fail("the arguments are raw bytes, not a JSON object");
  if (!json->is_object()) return fail("the arguments are not a JSON object");
  const auto it = json->find(name);
  if (it == json->end()) return fail("missing required argument");
  return &*it;
}

std::string expected_but_got(std::string_view expected, const nlohmann::json& value) {
  std::string text = "expected ";
  text.append(expected).append(", got ");
  // Numbers are shown, so "-1" or "1.5" says what was wrong; other values by their kind only.
  text.append(value.is_number() ? value.dump() : std::string(value.type_name()));
  return text;
}

bool fits_integer(const nlohmann::json& value, std::int64_t min, std::uint64_t max) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= max;
  if (!value.is_number_integer()) return false;
  const auto number = value.get<std::int64_t>();
  return number >= min && (number < 0 || static_cast<std::uint64_t>(number) <= max);
}

std::string conversion_reason(const nlohmann::json::exception& e) {
  const std::string_view message = e.what();
  const auto tag_end = message.find("] ");
  return std::string(tag_end == std::string_view::npos ? message : message.substr(tag_end + 2));
}

}  // namespace detail

}  // namespace brimlake::modules
