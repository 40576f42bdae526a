#pragma once
// The target of an event listener or of `emit_to`: {kind, label?} with kind one of Any, AnyLabel,
// App, Window, Webview, WebviewWindow; all but Any and App carry a window or web view label.

#include <nlohmann/json.hpp>
#include <string>

#include "util/result.hpp"

namespace brimlake::events {

struct EventTarget {
  enum class Kind { Any, AnyLabel, App, Window, Webview, WebviewWindow };
  Kind kind = Kind::Any;
  std::string label;  // AnyLabel, Window, Webview and WebviewWindow only; empty otherwise
  friend bool operator==(const EventTarget&, const EventTarget&) = default;
};

// Read strictly: `kind` must be one of the six names; `label` (a text) is required exactly for the
// kinds that carry one and refused for the others.
Result<EventTarget> parse_event_target(const nlohmann::json& value);
nlohmann::json event_target_json(const EventTarget& target);

// Whether an emit to `emitted` reaches a listener registered with `listener`. A listener for Any
// hears every emit; otherwise, by the emit's target:
//   Any                     every listener;
//   App                     listeners for App;
//   AnyLabel{l}             listeners whose target carries the label l, whatever its kind;
//   WebviewWindow{l}        the same;
//   Window{l}               listeners for Window{l}, WebviewWindow{l} and AnyLabel{l};
//   Webview{l}              listeners for Webview{l}, WebviewWindow{l} and AnyLabel{l}.
// A listener never hears an emit aimed at another label.
[[nodiscard]] bool emit_reaches(const EventTarget& emitted, const EventTarget& listener);

}  // namespace brimlake::events
