#pragma once
// The channel module: its one command, `fetch`, hands a page the queued channel message named by
// the channel-id header, once.

#include "channels/channel_data_queue.hpp"
#include "modules/host_module.hpp"

namespace brimlake::channels {

class ChannelModule final : public modules::HostModule {
 public:
  // The queue outlives the module.
  explicit ChannelModule(ChannelDataQueue& queue);
  bool handle(modules::Invocation& call) override;

 private:
  ChannelDataQueue& queue_;
};

}  // namespace brimlake::channels
