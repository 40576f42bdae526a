#pragma once
// The host modules every run registers, in their fixed order.

#include <memory>
#include <vector>

#include "host/host_module.hpp"
#include "host/shell.hpp"

namespace brimlake::host {

// path, event, window, webview, app, resources, image, menu; the first three bring a page script.
Result<std::vector<std::shared_ptr<HostModule>>> builtin_modules(const PlatformTraits& traits);
// Registered after the others, once the process arguments are recorded.
std::shared_ptr<HostModule> channel_module();

}  // namespace brimlake::host
