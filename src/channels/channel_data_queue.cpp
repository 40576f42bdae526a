#include "channels/channel_data_queue.hpp"

namespace brimlake::channels {

std::uint32_t ChannelDataQueue::push(ChannelBody body) {
  std::lock_guard guard(lock_);
  std::uint32_t id = next_id_++;
  while (bodies_.contains(id)) id = next_id_++;  // the counter wrapped onto an unfetched body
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
