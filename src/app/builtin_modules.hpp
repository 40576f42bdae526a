#pragma once
// The host modules every run registers, in their fixed order.

#include <memory>
#include <vector>

#include "channels/channel_data_queue.hpp"
#include "host/platform.hpp"
#include "modules/host_module.hpp"

namespace brimlake::app {

// path, event, window, webview, app, resources, image, menu; the first three bring a page script.
// The event module runs its scripts through `main_thread`.
Result<std::vector<std::shared_ptr<modules::HostModule>>> builtin_modules(
    const host::PlatformTraits& traits, host::MainThread& main_thread);
// Registered after the others, once the process arguments are recorded; serves `queue`.
std::shared_ptr<modules::HostModule> channel_module(channels::ChannelDataQueue& queue);

}  // namespace brimlake::app
