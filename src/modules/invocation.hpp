#pragma once
// One command call from a page, as the bridge hands it to a host module, and the one-shot
// responder that carries its answer back.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "util/http_message.hpp"

namespace brimlake::host {
class WebView;
}  // namespace brimlake::host

namespace brimlake::modules {

using Bytes = std::vector<std::uint8_t>;
// A command's arguments: JSON, or raw bytes for commands that take them.
using InvokePayload = std::variant<nlohmann::json, Bytes>;

struct InvokeOkJson {
  nlohmann::json value;
};
struct InvokeOkBytes {
  Bytes value;
};
struct InvokeError {
  nlohmann::json value;
};
using InvokeReply = std::variant<InvokeOkJson, InvokeOkBytes, InvokeError>;

// Answers a call at most once, from any thread; later answers are ignored. Copies share state.
class InvokeResponder {
 public:
  explicit InvokeResponder(std::function<void(InvokeReply)> deliver);

  void reply(InvokeReply reply) const;
  void resolve(nlohmann::json value) const { reply(InvokeOkJson{std::move(value)}); }
  void resolve_bytes(Bytes value) const { reply(InvokeOkBytes{std::move(value)}); }
  void reject(nlohmann::json value) const { reply(InvokeError{std::move(value)}); }
  [[nodiscard]] bool answered() const;

 private:
  struct State {
    std::mutex lock;
    std::function<void(InvokeReply)> deliver;  // emptied by the first answer
  };
  std::shared_ptr<State> state_;
};

struct Invocation {
  std::string command_key;  // exactly as the page sent it
  std::string command;      // the command name, for a module command
  InvokePayload payload;
  HeaderList headers;
  std::string page_url;
  std::weak_ptr<host::WebView> webview;
  InvokeResponder responder;
};

}  // namespace brimlake::modules
