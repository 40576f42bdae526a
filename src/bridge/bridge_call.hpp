#pragma once
// One command call as a page sent it, whichever transport carried it.

#include <cstdint>
#include <string>

#include "modules/invocation.hpp"
#include "util/http_message.hpp"

namespace brimlake::bridge {

struct BridgeCall {
  std::string command_key;     // exactly as sent
  std::uint32_t callback = 0;  // page callback for a result
  std::uint32_t error = 0;     // page callback for an error
  modules::InvokePayload payload;
  HeaderList headers;    // every request header, or the message's `options.headers`
  std::string page_url;  // the sending page's address, as the engine reports it
  std::string invoke_key;
};

}  // namespace brimlake::bridge
