#pragma once
// Channel references: the text "__CHANNEL__:" + a page callback id, which a page passes as a
// command argument where the command sends it a stream of messages.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "modules/invocation.hpp"
#include "util/result.hpp"

namespace brimlake::channels {

inline constexpr std::string_view kChannelReferencePrefix = "__CHANNEL__:";

// The callback id of a reference ("__CHANNEL__:" + decimal, one leading `+`, 32 bits), or the
// reason it is not one.
Result<std::uint32_t> parse_channel_reference(const nlohmann::json& value);

// The argument `name` of the call as a channel reference, or the invalid-args error.
Result<std::uint32_t> channel_argument(const modules::Invocation& call, std::string_view name);

}  // namespace brimlake::channels
