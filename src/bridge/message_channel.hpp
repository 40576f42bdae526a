#pragma once
// The bridge over the web view's message channel, which a page uses once its request transport
// has failed. Answers go back as scripts run in the page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/dispatch.hpp"
#include "channels/channel_data_queue.hpp"
#include "host/main_thread.hpp"
#include "host/shell.hpp"
#include "modules/invocation.hpp"

namespace brimlake::bridge {

// Where the outcome of one message-channel call goes.
struct MessageReplyTarget {
  std::weak_ptr<host::WebView> webview;
  std::uint32_t callback = 0;  // receives a result
  std::uint32_t error = 0;     // receives an error
  // Object, array and byte results go through a callback channel, so large ones are fetched
  // instead of squeezed into one script. Not for the channel-fetch command itself, nor for a
  // page that has given up on the request transport (it could not fetch).
  bool use_callback_channel = false;
};

// The script that hands the outcome to the page: a JSON result as it is, bytes as an array of
// their values, an error to the error callback.
std::string message_reply_script(const MessageReplyTarget& target,
                                 const modules::InvokeReply& reply);

// Runs the reply script on the main thread, if the web view still exists; callable from any
// thread. Every message-channel answer passes here.
void deliver_message_reply(host::MainThread& main_thread, channels::ChannelDataQueue& queue,
                           const MessageReplyTarget& target, const modules::InvokeReply& reply);

// A text that is not a valid message is reported to the page console and goes no further; a
// valid one is dispatched and answered through deliver_message_reply.
void answer_bridge_message(const BridgeDispatcher& dispatcher, host::MainThread& main_thread,
                           channels::ChannelDataQueue& queue,
                           const std::shared_ptr<host::WebView>& webview, std::string page_url,
                           std::string_view text);

// The handler to register for every web view; dispatcher, main thread and queue must outlive them.
host::MessageHandler make_message_handler(const BridgeDispatcher& dispatcher,
                                          host::MainThread& main_thread,
                                          channels::ChannelDataQueue& queue);

}  // namespace brimlake::bridge
