#include "channels/channel_data_queue.hpp"

namespace brimlake::channels {

std::uint32_t ChannelDataQueue::push(ChannelBody body) {
  std::lock_guard guard(lock_);
  const std::uint32_t id = draw_free_id(next_id_, bodies_);
  bodies_.emplace(id, std::move(body));
  return id;
}

std::optional<ChannelBody> ChannelDataQueue::take(std::uint32_t id) {
  std::lock_guard guard(lock_);
  auto node = bodies_.extract(id);
  if (!node) return std::nullopt;
  return std::move(node.mapped());
}

}  // namespace brimlake::channels
