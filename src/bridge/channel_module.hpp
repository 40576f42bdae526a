#pragma once
// The channel module: its one command, `fetch`, hands a page the queued channel message named by
// the channel-id header, once.

#include "bridge/channel_data_queue.hpp"
#include "host/host_module.hpp"

namespace brimlake::bridge {

class ChannelModule final : public host::HostModule {
 public:
  // The queue outlives the module.
  explicit ChannelModule(ChannelDataQueue& queue);
  bool handle(host::Invocation& call) override;

 private:
  ChannelDataQueue& queue_;
};

}  // namespace brimlake::bridge
