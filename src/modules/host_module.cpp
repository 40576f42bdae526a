#include "modules/host_module.hpp"

namespace brimlake::modules {

HostModule::HostModule(std::string name, std::optional<std::string> page_script)
    : name_(std::move(name)), page_script_(std::move(page_script)) {}

Result<void> HostModule::initialize(const nlohmann::json& config) {
  if (set_up_) return {};
  set_up_ = true;
  return setup(config);
}

bool HostModule::handle(Invocation& /*call*/) { return false; }

bool HostModule::allow_navigation(std::string_view /*url*/) { return true; }

Result<void> HostModule::setup(const nlohmann::json& /*config*/) { return {}; }

}  // namespace brimlake::modules
