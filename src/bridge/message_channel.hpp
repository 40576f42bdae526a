#pragma once
// The bridge over the web view's message channel, which a page uses once its request transport
// has failed. Answers go back as scripts run in the page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/dispatch.hpp"
#include "host/invocation.hpp"
#include "host/main_thread.hpp"
#include "host/shell.hpp"

namespace brimlake::bridge {

// Where the outcome of one message-channel call goes.
struct MessageReplyTarget {
  std::weak_ptr<host::WebView> webview;
  std::uint32_t callback = 0;  // receives a result
  std::uint32_t error = 0;     // receives an error
};

// The script that hands the outcome to the page: a JSON result as it is, bytes as an array of
// their values, an error to the error callback.
std::string message_reply_script(const MessageReplyTarget& target, const host::InvokeReply& reply);

// Runs the reply script on the main thread, if the web view still exists; callable from any
// thread. Every message-channel answer passes here.
void deliver_message_reply(host::MainThread& main_thread, const MessageReplyTarget& target,
                           const host::InvokeReply& reply);

// A text that is not a valid message is reported to the page console and goes no further; a
// valid one is dispatched and answered through deliver_message_reply.
void answer_bridge_message(const BridgeDispatcher& dispatcher, host::MainThread& main_thread,
                           const std::shared_ptr<host::WebView>& webview, std::string page_url,
                           std::string_view text);

// The handler to register for every web view; dispatcher and main thread must outlive them.
host::MessageHandler make_message_handler(const BridgeDispatcher& dispatcher,
                                          host::MainThread& main_thread);

}  // namespace brimlake::bridge
