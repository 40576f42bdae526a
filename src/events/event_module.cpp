#include "events/event_module.hpp"

#include "events/event_name.hpp"
#include "modules/command_args.hpp"
#include "scripts/page_scripts.hpp"
#include "util/json_text.hpp"

namespace brimlake::events {

namespace {

// The optional payload argument: null when absent.
nlohmann::json payload_argument(const modules::Invocation& call) {
  const auto* json = std::get_if<nlohmann::json>(&call.payload);
  if (json == nullptr || !json->is_object()) return nullptr;
  const auto payload = json->find("payload");
  return payload == json->end() ? nlohmann::json(nullptr) : *payload;
}

Result<EventTarget> target_argument(const modules::Invocation& call) {
  auto value = modules::command_argument<nlohmann::json>(call, "target");
  if (!value.ok()) return value.error();
  auto target = parse_event_target(*value);
  if (!target.ok())
    return fail(modules::invalid_args("target", call.command, target.error().message));
  return target;
}

}  // namespace

std::string event_delivery_script(std::string_view event, const nlohmann::json& payload,
                                  const std::vector<std::uint32_t>& event_ids) {
  constexpr std::string_view kDeliver = "window.__internal_unstable_listeners_function_id__";
  std::string script(kDeliver);
  script.append(" && ")
      .append(kDeliver)
      .append("({event: '")
      .append(event)
      .append("', payload: ")
      .append(json_text(payload))
      .append("}, ")
      .append(json_text(nlohmann::json(event_ids)))
      .append(")");
  return script;
}

EventModule::EventModule(host::MainThread& main_thread)
    : modules::HostModule("event", scripts::PageScripts::event_module()),
      main_thread_(main_thread) {}

bool EventModule::handle(modules::Invocation& call) {
  if (call.command == "listen") {
    listen(call);
  } else if (call.command == "unlisten") {
    unlisten(call);
  } else if (call.command == "emit" || call.command == "emit_to") {
    emit(call, call.command == "emit_to");
  } else {
    return false;
  }
  return true;
}

void EventModule::listen(modules::Invocation& call) {
  auto event = event_name_argument(call, "event");
  if (!event.ok()) return call.responder.reject(event.error().message);
  auto target = target_argument(call);
  if (!target.ok()) return call.responder.reject(target.error().message);
  auto handler = modules::command_argument<std::uint32_t>(call, "handler");
  if (!handler.ok()) return call.responder.reject(handler.error().message);
  auto webview = call.webview.lock();
  if (!webview) return call.responder.reject("failed to acquire webview reference");

  const auto id = listeners_.listen(webview->label(), *event, *target, *handler);
  auto script = scripts::PageScripts::event_listen(*event, id,
                                                   json_text(event_target_json(*target)), *handler);
  if (!script.ok()) {
    listeners_.unlisten(webview->label(), *event, id);
    return call.responder.reject(script.error().message);
  }
  {
    std::lock_guard guard(webviews_lock_);
    webviews_[webview->label()] = webview;
  }
  main_thread_.run_or_post([page = std::weak_ptr(webview), script = std::move(*script)]() mutable {
    if (auto live = page.lock()) live->evaluate_script(std::move(script));
  });
  call.responder.resolve(id);
}

void EventModule::unlisten(modules::Invocation& call) {
  auto event = event_name_argument(call, "event");
  if (!event.ok()) return call.responder.reject(event.error().message);
  auto id = modules::command_argument<std::uint32_t>(call, "eventId");
  if (!id.ok()) return call.responder.reject(id.error().message);
  if (auto webview = call.webview.lock()) listeners_.unlisten(webview->label(), *event, *id);
  call.responder.resolve(nullptr);
}

void EventModule::emit(modules::Invocation& call, bool with_target) {
  std::optional<EventTarget> target;
  if (with_target) {
    auto parsed = target_argument(call);
    if (!parsed.ok()) return call.responder.reject(parsed.error().message);
    target = std::move(*parsed);
  }
  auto event = event_name_argument(call, "event");
  if (!event.ok()) return call.responder.reject(event.error().message);
  deliver(*event, payload_argument(call), target);
  call.responder.resolve(nullptr);
}

Result<void> EventModule::emit_from_host(std::string_view event, const nlohmann::json& payload,
                                         const std::optional<EventTarget>& target) {
  if (auto checked = check_host_event_name(event); !checked.ok()) return checked;
  deliver(event, payload, target);
  return {};
}

void EventModule::deliver(std::string_view event, const nlohmann::json& payload,
                          const std::optional<EventTarget>& target) {
  for (const auto& [label, ids] : listeners_.select(event, target)) {
    std::weak_ptr<host::WebView> webview;
    {
      std::lock_guard guard(webviews_lock_);
      if (auto known = webviews_.find(label); known != webviews_.end()) webview = known->second;
    }
    main_thread_.run_or_post(
        [webview, script = event_delivery_script(event, payload, ids)]() mutable {
          if (auto page = webview.lock()) page->evaluate_script(std::move(script));
        });
  }
}

}  // namespace brimlake::events
