#pragma once
// The event module: pages subscribe to named events (`listen`, `unlisten`) and send them
// (`emit`, `emit_to`); host code emits through emit_from_host. Each web view that listens is
// remembered (weakly) by its label, so events reach it by running the delivery script there.

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "events/event_listeners.hpp"
#include "host/main_thread.hpp"
#include "host/shell.hpp"
#include "modules/host_module.hpp"

namespace brimlake::events {

// Calls the page's event-dispatch function, if it exists, with the event data and the ids of the
// chosen listeners. The name must be valid (it goes between single quotes).
std::string event_delivery_script(std::string_view event, const nlohmann::json& payload,
                                  const std::vector<std::uint32_t>& event_ids);

class EventModule final : public modules::HostModule {
 public:
  // The main thread outlives every call into the module.
  explicit EventModule(host::MainThread& main_thread);
  bool handle(modules::Invocation& call) override;

  // An event from host code, to the listeners `target` selects (every listener when empty).
  // Fails for an invalid name. Callable from any thread.
  Result<void> emit_from_host(std::string_view event, const nlohmann::json& payload,
                              const std::optional<EventTarget>& target);

 private:
  void listen(modules::Invocation& call);
  void unlisten(modules::Invocation& call);
  void emit(modules::Invocation& call, bool with_target);
  void deliver(std::string_view event, const nlohmann::json& payload,
               const std::optional<EventTarget>& target);

  host::MainThread& main_thread_;
  EventListeners listeners_;
  std::mutex webviews_lock_;
  std::map<std::string, std::weak_ptr<host::WebView>, std::less<>> webviews_;  // by label
};

}  // namespace brimlake::events
