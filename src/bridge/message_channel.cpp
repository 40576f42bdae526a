#include "bridge/message_channel.hpp"

#include <variant>

#include "acl/command_key.hpp"
#include "bridge/bridge_message.hpp"
#include "channels/channel.hpp"
#include "scripts/page_call_scripts.hpp"
#include "util/json_text.hpp"

namespace brimlake::bridge {

namespace {

// The body to send through a callback channel, when the reply takes that way.
std::optional<channels::ChannelBody> callback_channel_body(const MessageReplyTarget& target,
                                                           const modules::InvokeReply& reply) {
  if (!target.use_callback_channel) return std::nullopt;
  if (const auto* json = std::get_if<modules::InvokeOkJson>(&reply)) {
    std::string text = json_text(json->value);
    if (text.starts_with('{') || text.starts_with('[')) return channels::JsonText{std::move(text)};
  } else if (const auto* bytes = std::get_if<modules::InvokeOkBytes>(&reply)) {
    return bytes->value;
  }
  return std::nullopt;
}

}  // namespace

std::string message_reply_script(const MessageReplyTarget& target,
                                 const modules::InvokeReply& reply) {
  if (const auto* json = std::get_if<modules::InvokeOkJson>(&reply)) {
    return scripts::run_callback_script(target.callback, json->value);
  }
  if (const auto* bytes = std::get_if<modules::InvokeOkBytes>(&reply)) {
    return scripts::run_callback_script(target.callback, nlohmann::json(bytes->value));
  }
  return scripts::run_callback_script(target.error, std::get<modules::InvokeError>(reply).value);
}

void deliver_message_reply(host::MainThread& main_thread, channels::ChannelDataQueue& queue,
                           const MessageReplyTarget& target, const modules::InvokeReply& reply) {
  const channels::ChannelEndpoint endpoint{&main_thread, &queue, target.webview, target.callback};
  if (auto body = callback_channel_body(target, reply)) {
    channels::CallbackChannel(endpoint).send(std::move(*body));
  } else {
    channels::run_in_page(endpoint, message_reply_script(target, reply));
  }
}

void answer_bridge_message(const BridgeDispatcher& dispatcher, host::MainThread& main_thread,
                           channels::ChannelDataQueue& queue,
                           const std::shared_ptr<host::WebView>& webview, std::string page_url,
                           std::string_view text) {
  if (!webview) return;  // nowhere to answer
  auto message = parse_bridge_message(text, std::move(page_url));
  if (!message.ok()) {
    webview->evaluate_script(scripts::console_error_script(message.error().message));
    return;
  }
  MessageReplyTarget target{webview, message->call.callback, message->call.error,
                            !message->custom_protocol_ipc_blocked &&
                                message->call.command_key != acl::kChannelFetchCommand};
  dispatcher.dispatch(
      std::move(message->call), webview,
      modules::InvokeResponder([&main_thread, &queue, target](const modules::InvokeReply& reply) {
        deliver_message_reply(main_thread, queue, target, reply);
      }));
}

host::MessageHandler make_message_handler(const BridgeDispatcher& dispatcher,
                                          host::MainThread& main_thread,
                                          channels::ChannelDataQueue& queue) {
  return [&dispatcher, &main_thread, &queue](const std::shared_ptr<host::WebView>& webview,
                                             std::string page_url, const std::string& text) {
    answer_bridge_message(dispatcher, main_thread, queue, webview, std::move(page_url), text);
  };
}

}  // namespace brimlake::bridge
