#include "host/builtin_modules.hpp"

#include "bridge/channel_module.hpp"
#include "bridge/event_module.hpp"
#include "bridge/page_scripts.hpp"

namespace brimlake::host {

// The commands of the modules other than event are ours to define; under the compiled-in grant
// tables no page reaches them, so for now none is handled and each call ends in
// "Command ... not found".
Result<std::vector<std::shared_ptr<HostModule>>> builtin_modules(const PlatformTraits& traits,
                                                                 MainThread& main_thread) {
  auto path_script = bridge::PageScripts::path_module(traits);
  if (!path_script) return path_script.error();
  std::vector<std::shared_ptr<HostModule>> modules{
      std::make_shared<HostModule>("path", std::move(*path_script)),
      std::make_shared<bridge::EventModule>(main_thread),
      std::make_shared<HostModule>("window", bridge::PageScripts::window_module()),
  };
  for (const char* name : {"webview", "app", "resources", "image", "menu"}) {
    modules.push_back(std::make_shared<HostModule>(name));
  }
  return modules;
}

std::shared_ptr<HostModule> channel_module(bridge::ChannelDataQueue& queue) {
  return std::make_shared<bridge::ChannelModule>(queue);
}

}  // namespace brimlake::host
