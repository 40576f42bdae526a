#include "events/event_listeners.hpp"

#include <algorithm>

namespace brimlake::events {

std::uint32_t EventListeners::listen(std::string webview_label, std::string event,
                                     EventTarget target, std::uint32_t handler) {
  const std::uint32_t id = next_id_.fetch_add(1);
  std::lock_guard guard(lock_);
  records_.push_back({std::move(webview_label), std::move(event), id, std::move(target), handler});
  return id;
}

void EventListeners::unlisten(std::string_view webview_label, std::string_view event,
                              std::uint32_t id) {
  std::lock_guard guard(lock_);
  std::erase_if(records_, [&](const ListenerRecord& record) {
    return record.id == id && record.event == event && record.webview_label == webview_label;
  });
}

std::map<std::string, std::vector<std::uint32_t>> EventListeners::select(
    std::string_view event, const std::optional<EventTarget>& target) const {
  std::map<std::string, std::vector<std::uint32_t>> chosen;
  std::lock_guard guard(lock_);
  for (const auto& record : records_) {
    if (record.event == event && (!target || emit_reaches(*target, record.target))) {
      chosen[record.webview_label].push_back(record.id);
    }
  }
  return chosen;
}

}  // namespace brimlake::events
