#pragma once
// Channels: a stream of messages from the host to one page callback. Small messages go inline in
// a script; those at or above the limits are queued and the page fetches them with the
// channel-fetch command. Sends may come from any thread; the scripts run on the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "channels/channel_data_queue.hpp"
#include "host/main_thread.hpp"
#include "host/shell.hpp"

namespace brimlake::channels {

// Messages of at least this many bytes are queued instead of sent inline.
inline constexpr std::size_t kInlineJsonLimit = 8192;
inline constexpr std::size_t kInlineBytesLimit = 1024;

// A JSON value as the JSON text a channel sends.
ChannelBody json_body(const nlohmann::json& value);

// The script that hands one message to the page callback `callback`. With `index` (an ordered
// channel) the callback gets {message, index}, without it the message itself. A message at or
// above the limits is pushed to `queue` and the script fetches it first.
std::string channel_message_script(ChannelDataQueue& queue, std::uint32_t callback,
                                   std::optional<std::uint32_t> index, ChannelBody body);

// The end marker of an ordered channel: {end: true, index: <messages sent>}.
std::string channel_end_script(std::uint32_t callback, std::uint32_t sent);

// Where a channel's messages go. Main thread and queue outlive every channel.
struct ChannelEndpoint {
  host::MainThread* main_thread = nullptr;
  ChannelDataQueue* queue = nullptr;
  std::weak_ptr<host::WebView> webview;
  std::uint32_t callback = 0;
};

// Runs the script in the endpoint's web view on the main thread, if the web view still exists.
void run_in_page(const ChannelEndpoint& endpoint, std::string script);

// Carries one command result to the page callback that awaits it.
class CallbackChannel {
 public:
  explicit CallbackChannel(ChannelEndpoint endpoint) : endpoint_(std::move(endpoint)) {}
  void send(ChannelBody body) const;

 private:
  ChannelEndpoint endpoint_;
};

// Numbered messages from a channel reference a command received. Copies are handles of one
// channel; when the last handle goes, the end marker is sent, exactly once.
class OrderedChannel {
 public:
  explicit OrderedChannel(ChannelEndpoint endpoint);
  void send(ChannelBody body) const;
  [[nodiscard]] std::uint32_t id() const { return state_->endpoint.callback; }

 private:
  struct State {
    explicit State(ChannelEndpoint endpoint_in) : endpoint(std::move(endpoint_in)) {}
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ChannelEndpoint endpoint;
    std::atomic<std::uint32_t> next_index{0};
  };
  std::shared_ptr<State> state_;
};

}  // namespace brimlake::channels
