#include "host/test_build_modules.hpp"

namespace brimlake::host {

std::vector<std::shared_ptr<HostModule>> test_build_modules(MainThread& /*main_thread*/,
                                                            bridge::ChannelDataQueue& /*queue*/) {
  return {};
}

}  // namespace brimlake::host
