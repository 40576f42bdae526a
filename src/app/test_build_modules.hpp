#pragma once
// Modules that only a test-only build (CMake option BRIMLAKE_TEST_GRANTS) registers; none in a
// normal build.

#include <memory>
#include <vector>

#include "channels/channel_data_queue.hpp"
#include "host/main_thread.hpp"
#include "modules/host_module.hpp"

namespace brimlake::app {

std::vector<std::shared_ptr<modules::HostModule>> test_build_modules(
    host::MainThread& main_thread, channels::ChannelDataQueue& queue);

}  // namespace brimlake::app
