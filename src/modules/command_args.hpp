#pragma once
// Reading a command's arguments from its payload, with the error a page gets when they do not fit.

#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "modules/invocation.hpp"
#include "util/result.hpp"

namespace brimlake::modules {

// "invalid args `ARGUMENT` for command `COMMAND`: REASON"
std::string invalid_args(std::string_view argument, std::string_view command,
                         std::string_view reason);

namespace detail {

// The argument's JSON value, or the reason it is not there.
Result<const nlohmann::json*> find_argument(const modules::InvokePayload& payload,
                                            std::string_view name);
std::string expected_but_got(std::string_view expected, const nlohmann::json& value);
// An integer JSON number (never a fraction) from `min` to `max`.
bool fits_integer(const nlohmann::json& value, std::int64_t min, std::uint64_t max);
// The JSON reader's conversion message without its "[json.exception...] " tag.
std::string conversion_reason(const nlohmann::json::exception& e);

// Numbers and booleans are taken only in their own JSON type and range: a page that sends 1.5 or
// -1 for a count, or "true" for a flag, is told so instead of getting a silent conversion.
template <class T>
Result<T> convert_argument(const nlohmann::json& value) {
  using Limits = std::numeric_limits<T>;
  if constexpr (std::same_as<T, bool>) {
    if (!value.is_boolean()) return fail(expected_but_got("a boolean", value));
    return value.get<bool>();
  } else if constexpr (std::integral<T>) {
    if (!fits_integer(value, std::int64_t{Limits::min()}, std::uint64_t{Limits::max()})) {
      return fail(expected_but_got("an integer from " + std::to_string(Limits::min()) + " to " +
                                       std::to_string(Limits::max()),
                                   value));
    }
    return value.get<T>();
  } else if constexpr (std::floating_point<T>) {
    if (!value.is_number()) return fail(expected_but_got("a number", value));
    return value.get<T>();
  } else if constexpr (std::same_as<T, std::string>) {
    if (!value.is_string()) return fail(expected_but_got("a string", value));
    return value.get<std::string>();
  } else {
    try {
      return value.get<T>();
    } catch (const nlohmann::json::exception& e) {
      return fail(conversion_reason(e));
    }
  }
}

}  // namespace detail

// The argument `name` of the call, converted to T, or the invalid-args error for the call's
// command. Arguments travel as a JSON object keyed by name.
template <class T>
Result<T> command_argument(const modules::Invocation& call, std::string_view name) {
  auto found = detail::find_argument(call.payload, name);
  if (!found.ok()) return fail(invalid_args(name, call.command, found.error().message));
  auto value = detail::convert_argument<T>(**found);
  if (!value.ok()) return fail(invalid_args(name, call.command, value.error().message));
  return value;
}

}  // namespace brimlake::modules
