#pragma once
// Reads a POST of the bridge's request scheme into a call. Checks run in a fixed order and the
// first failure is the text the page receives with status 500.

#include "bridge/bridge_call.hpp"
#include "util/http_message.hpp"
#include "util/result.hpp"

namespace brimlake::bridge {

// The command key is the URL path without one leading `/`, percent-decoded as UTF-8 (invalid
// sequences become U+FFFD). The `Origin` header gives the page address. Method and web view are
// the caller's business.
Result<BridgeCall> parse_bridge_request(const HttpRequest& request);

}  // namespace brimlake::bridge
