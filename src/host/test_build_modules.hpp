#pragma once
// Modules that only a test-only build (CMake option BRIMLAKE_TEST_GRANTS) registers; none in a
// normal build.

#include <memory>
#include <vector>

#include "bridge/channel_data_queue.hpp"
#include "host/host_module.hpp"
#include "host/main_thread.hpp"

namespace brimlake::host {

std::vector<std::shared_ptr<HostModule>> test_build_modules(MainThread& main_thread,
                                                            bridge::ChannelDataQueue& queue);

}  // namespace brimlake::host
