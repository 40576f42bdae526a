#include "bridge/message_channel.hpp"

#include <variant>

#include "bridge/bridge_message.hpp"
#include "bridge/page_call_scripts.hpp"

namespace brimlake::bridge {

std::string message_reply_script(const MessageReplyTarget& target, const host::InvokeReply& reply) {
  if (const auto* json = std::get_if<host::InvokeOkJson>(&reply)) {
    return run_callback_script(target.callback, json->value);
  }
  if (const auto* bytes = std::get_if<host::InvokeOkBytes>(&reply)) {
    return run_callback_script(target.callback, nlohmann::json(bytes->value));
  }
  return run_callback_script(target.error, std::get<host::InvokeError>(reply).value);
}

void deliver_message_reply(host::MainThread& main_thread, const MessageReplyTarget& target,
                           const host::InvokeReply& reply) {
  main_thread.run_or_post(
      [webview = target.webview, script = message_reply_script(target, reply)]() mutable {
        if (auto page = webview.lock()) page->evaluate_script(std::move(script));
      });
}

void answer_bridge_message(const BridgeDispatcher& dispatcher, host::MainThread& main_thread,
                           const std::shared_ptr<host::WebView>& webview, std::string page_url,
                           std::string_view text) {
  if (!webview) return;  // nowhere to answer
  auto message = parse_bridge_message(text, std::move(page_url));
  if (!message) {
    webview->evaluate_script(console_error_script(message.error().message));
    return;
  }
  MessageReplyTarget target{webview, message->call.callback, message->call.error};
  dispatcher.dispatch(std::move(message->call), webview,
                      host::InvokeResponder([&main_thread, target](const host::InvokeReply& reply) {
                        deliver_message_reply(main_thread, target, reply);
                      }));
}

host::MessageHandler make_message_handler(const BridgeDispatcher& dispatcher,
                                          host::MainThread& main_thread) {
  return [&dispatcher, &main_thread](const std::shared_ptr<host::WebView>& webview,
                                     std::string page_url, const std::string& text) {
    answer_bridge_message(dispatcher, main_thread, webview, std::move(page_url), text);
  };
}

}  // namespace brimlake::bridge
