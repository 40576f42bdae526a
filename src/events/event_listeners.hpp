#pragma once
// The host's records of page event listeners, per web view label, and the choice of listeners an
// emit reaches (the rule is emit_reaches in event_target.hpp). Safe to use from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_target.hpp"

namespace brimlake::events {

struct ListenerRecord {
  std::string webview_label;
  std::string event;
  std::uint32_t id = 0;
  EventTarget target;
  std::uint32_t handler = 0;  // page callback id
};

class EventListeners {
 public:
  // Records a listener under a new event id from the one counter, and returns the id.
  std::uint32_t listen(std::string webview_label, std::string event, EventTarget target,
                       std::uint32_t handler);
  // Removes the record with this name and id for this web view, if there is one.
  void unlisten(std::string_view webview_label, std::string_view event, std::uint32_t id);
  // The ids of the listeners of `event` that an emit reaches, by web view label: every one for a
  // plain emit (no target), those emit_reaches accepts for emit_to.
  [[nodiscard]] std::map<std::string, std::vector<std::uint32_t>> select(
      std::string_view event, const std::optional<EventTarget>& target) const;

 private:
  std::atomic<std::uint32_t> next_id_{0};
  mutable std::mutex lock_;
  std::vector<ListenerRecord> records_;
};

}  // namespace brimlake::events
