#pragma once
// Fixed names of the bridge protocol. The page library of the remote application and our page
// scripts use the same strings, so they never change.

#include <string_view>

namespace brimlake::scripts {

// The scheme that carries command calls as POST requests (ipc://localhost/<command key>).
inline constexpr std::string_view kRequestScheme = "ipc";

// The global object that carries runCallback and the rest of the page side.
inline constexpr std::string_view kBridgeGlobal = "__BRIMLAKE_BRIDGE__";

// Request headers the page sends with each call, and the one the host answers with.
inline constexpr std::string_view kCallbackHeader = "Brimlake-Callback";
inline constexpr std::string_view kErrorHeader = "Brimlake-Error";
inline constexpr std::string_view kInvokeKeyHeader = "Brimlake-Invoke-Key";
inline constexpr std::string_view kResponseHeader = "Brimlake-Response";

// The module that serves queued channel messages, and the header naming the message to fetch.
inline constexpr std::string_view kChannelModule = "__brimlake_channel__";
inline constexpr std::string_view kChannelIdHeader = "Brimlake-Channel-Id";

// The page global whose `unregisterListener` drops a page listener, and the prefix of the events
// the host itself emits.
inline constexpr std::string_view kEventInternalsGlobal = "__BRIMLAKE_EVENT_INTERNALS__";
inline constexpr std::string_view kHostEventPrefix = "brimlake://";

// The invoke key's field in a message-channel message.
inline constexpr std::string_view kInvokeKeyField = "__BRIMLAKE_INVOKE_KEY__";

// Opens the messages about header values that are not what the host expects.
inline constexpr std::string_view kShellName = "Brimlake";

}  // namespace brimlake::scripts
