#pragma once
// Channel messages too large to go inline in a script wait here until the page fetches them with
// the channel-fetch command. One queue per application; safe to use from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "modules/invocation.hpp"

namespace brimlake::channels {

struct JsonText {
  std::string text;
};
// A queued message: JSON text or bytes.
using ChannelBody = std::variant<JsonText, modules::Bytes>;

// Draws the next id from `counter`, skipping ids `queued` still holds: once the counter wraps it
// comes back to ids whose bodies were never fetched.
template <class QueuedIds>
std::uint32_t draw_free_id(std::uint32_t& counter, const QueuedIds& queued) {
  std::uint32_t id = counter++;
  while (queued.contains(id)) id = counter++;
  return id;
}

class ChannelDataQueue {
 public:
  // Stores the body under a data id drawn from the counter; an id still queued is skipped.
  std::uint32_t push(ChannelBody body);
  // Removes and returns the body; each body is handed out once.
  std::optional<ChannelBody> take(std::uint32_t id);

 private:
  std::mutex lock_;
  std::map<std::uint32_t, ChannelBody> bodies_;
  std::uint32_t next_id_ = 0;
};

}  // namespace brimlake::channels
