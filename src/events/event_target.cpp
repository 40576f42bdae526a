#include "events/event_target.hpp"

#include <array>
#include <utility>

namespace brimlake::events {

namespace {

using Kind = EventTarget::Kind;

constexpr std::array<std::pair<std::string_view, Kind>, 6> kKinds{{
    {"Any", Kind::Any},
    {"AnyLabel", Kind::AnyLabel},
    {"App", Kind::App},
    {"Window", Kind::Window},
    {"Webview", Kind::Webview},
    {"WebviewWindow", Kind::WebviewWindow},
}};

bool carries_label(Kind kind) { return kind != Kind::Any && kind != Kind::App; }

std::string_view kind_name(Kind kind) {
  for (const auto& [name, value] : kKinds) {
    if (value == kind) return name;
  }
  return "Any";
}

}  // namespace

Result<EventTarget> parse_event_target(const nlohmann::json& value) {
  if (!value.is_object()) return fail("an event target must be an object");
  const auto kind = value.find("kind");
  if (kind == value.end() || !kind->is_string()) {
    return fail("an event target needs a `kind` text");
  }
  EventTarget target;
  bool known = false;
  for (const auto& [name, parsed] : kKinds) {
    if (name == kind->get_ref<const std::string&>()) {
      target.kind = parsed;
      known = true;
    }
  }
  if (!known) return fail("unknown event target kind `" + kind->get<std::string>() + "`");
  const auto label = value.find("label");
  for (const auto& [key, field] : value.items()) {
    if (key != "kind" && key != "label") return fail("unknown event target field `" + key + "`");
  }
  if (!carries_label(target.kind)) {
    if (label != value.end()) return fail("an event target of this kind takes no `label`");
    return target;
  }
  if (label == value.end() || !label->is_string()) {
    return fail("an event target of this kind needs a `label` text");
  }
  target.label = label->get<std::string>();
  return target;
}

nlohmann::json event_target_json(const EventTarget& target) {
  nlohmann::json json{{"kind", kind_name(target.kind)}};
  if (carries_label(target.kind)) json["label"] = target.label;
  return json;
}

bool emit_reaches(const EventTarget& emitted, const EventTarget& listener) {
  if (emitted.kind == Kind::Any || listener.kind == Kind::Any) return true;
  const bool same_label = carries_label(listener.kind) && listener.label == emitted.label;
  switch (emitted.kind) {
    case Kind::App:
      return listener.kind == Kind::App;
    case Kind::Window:
    case Kind::Webview:
      return same_label && (listener.kind == emitted.kind || listener.kind == Kind::AnyLabel ||
                            listener.kind == Kind::WebviewWindow);
    case Kind::AnyLabel:
    case Kind::WebviewWindow:
    case Kind::Any:
      break;
  }
  return same_label;
}

}  // namespace brimlake::events
