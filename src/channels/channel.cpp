#include "channels/channel.hpp"

#include "acl/command_key.hpp"
#include "scripts/page_names.hpp"
#include "util/json_text.hpp"

namespace brimlake::channels {

namespace {

std::string bridge_call(std::string_view operation) {
  return "window." + std::string(scripts::kBridgeGlobal) + "." + std::string(operation);
}

// The message as a script expression: JSON as it is, bytes as the buffer of a Uint8Array.
std::string inline_expression(const ChannelBody& body) {
  if (const auto* json = std::get_if<JsonText>(&body)) return json->text;
  return "new Uint8Array(" + json_text(nlohmann::json(std::get<modules::Bytes>(body))) + ").buffer";
}

bool goes_inline(const ChannelBody& body) {
  if (const auto* json = std::get_if<JsonText>(&body)) return json->text.size() < kInlineJsonLimit;
  return std::get<modules::Bytes>(body).size() < kInlineBytesLimit;
}

// What the callback receives, given the message as an expression.
std::string callback_value(const std::string& message, std::optional<std::uint32_t> index) {
  if (!index) return message;
  return "{message: " + message + ", index: " + std::to_string(*index) + "}";
}

}  // namespace

ChannelBody json_body(const nlohmann::json& value) { return JsonText{json_text(value)}; }

std::string channel_message_script(ChannelDataQueue& queue, std::uint32_t callback,
                                   std::optional<std::uint32_t> index, ChannelBody body) {
  const std::string run_callback = bridge_call("runCallback(") + std::to_string(callback) + ", ";
  if (goes_inline(body)) {
    return run_callback + callback_value(inline_expression(body), index) + ")";
  }
  const std::uint32_t data_id = queue.push(std::move(body));
  const nlohmann::json headers{{scripts::kChannelIdHeader, std::to_string(data_id)}};
  return bridge_call("invoke(") + json_text(std::string(acl::kChannelFetchCommand)) +
         ", null, {headers: " + json_text(headers) + "}).then((message) => " + run_callback +
         callback_value("message", index) + "), (error) => console.error(error))";
}

std::string channel_end_script(std::uint32_t callback, std::uint32_t sent) {
  return bridge_call("runCallback(") + std::to_string(callback) +
         ", {end: true, index: " + std::to_string(sent) + "})";
}

void run_in_page(const ChannelEndpoint& endpoint, std::string script) {
  endpoint.main_thread->run_or_post(
      [webview = endpoint.webview, script = std::move(script)]() mutable {
        if (auto page = webview.lock()) page->evaluate_script(std::move(script));
      });
}

void CallbackChannel::send(ChannelBody body) const {
  run_in_page(endpoint_, channel_message_script(*endpoint_.queue, endpoint_.callback, std::nullopt,
                                                std::move(body)));
}

OrderedChannel::OrderedChannel(ChannelEndpoint endpoint)
    : state_(std::make_shared<State>(std::move(endpoint))) {}

void OrderedChannel::send(ChannelBody body) const {
  const std::uint32_t index = state_->next_index.fetch_add(1);
  auto& endpoint = state_->endpoint;
  run_in_page(endpoint,
              channel_message_script(*endpoint.queue, endpoint.callback, index, std::move(body)));
}

OrderedChannel::State::~State() {
  run_in_page(endpoint, channel_end_script(endpoint.callback, next_index.load()));
}

}  // namespace brimlake::channels
