#pragma once
// The bridge's request scheme: one POST per command call, plus the preflight. Every answer
// carries the headers a cross-origin page needs to read it.

#include <memory>

#include "bridge/dispatch.hpp"
#include "host/shell.hpp"
#include "util/http_message.hpp"

namespace brimlake::bridge {

// Answers through `respond` once, now or later from any thread; a call with the wrong invoke key
// is never answered. `webview` is empty when the sending web view is gone.
void answer_bridge_request(const BridgeDispatcher& dispatcher,
                           const std::weak_ptr<host::WebView>& webview, const HttpRequest& request,
                           const host::HttpResponder& respond);

// The handler to register for the scheme; the dispatcher must outlive every web view using it.
host::SchemeHandler make_request_scheme_handler(const BridgeDispatcher& dispatcher);

}  // namespace brimlake::bridge
