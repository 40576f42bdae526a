#pragma once
// The host modules every run registers, in their fixed order.

#include <memory>
#include <vector>

#include "bridge/channel_data_queue.hpp"
#include "host/host_module.hpp"
#include "host/shell.hpp"

namespace brimlake::host {

// path, event, window, webview, app, resources, image, menu; the first three bring a page script.
// The event module runs its scripts through `main_thread`.
Result<std::vector<std::shared_ptr<HostModule>>> builtin_modules(const PlatformTraits& traits,
                                                                 MainThread& main_thread);
// Registered after the others, once the process arguments are recorded; serves `queue`.
std::shared_ptr<HostModule> channel_module(bridge::ChannelDataQueue& queue);

}  // namespace brimlake::host
