#include "app/test_build_modules.hpp"

namespace brimlake::app {

std::vector<std::shared_ptr<modules::HostModule>> test_build_modules(
    host::MainThread& /*main_thread*/, channels::ChannelDataQueue& /*queue*/) {
  return {};
}

}  // namespace brimlake::app
