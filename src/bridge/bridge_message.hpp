#pragma once
// Reads the text a page posts to the message channel: a call in JSON with the invoke key inside.
// Read strictly: a missing, mistyped or unknown top-level field is an error, never guessed at.

#include <string>
#include <string_view>

#include "bridge/bridge_call.hpp"
#include "util/result.hpp"

namespace brimlake::bridge {

struct ChannelMessage {
  BridgeCall call;
  // The page had given up on the request transport when it sent this.
  bool custom_protocol_ipc_blocked = false;
};

// Fields: `cmd` (text), `callback` and `error` (unsigned 32-bit), `payload` (any JSON; {} when
// absent), `options` (absent, null or an object; of it `headers`, an object of texts, and
// `customProtocolIpcBlocked`, a boolean, are read, anything else is the caller's own and
// ignored), and the invoke key field (text). `page_url` is the address the engine reports for
// the message; the body never decides who sent it.
Result<ChannelMessage> parse_bridge_message(std::string_view text, std::string page_url);

}  // namespace brimlake::bridge
