#include "modules/module_registry.hpp"

#include <algorithm>

namespace brimlake::modules {

namespace {
// Modules take their part of the module configuration table, which is empty in this program.
const nlohmann::json& module_config() {
  static const nlohmann::json empty;
  return empty;
}

Result<void> initialize_module(HostModule& module) {
  auto result = module.initialize(module_config());
  if (!result.ok()) {
    return fail("failed to initialize plugin `" + module.name() + "`: " + result.error().message);
  }
  return {};
}
}  // namespace

Result<void> ModuleRegistry::register_module(std::shared_ptr<HostModule> module) {
  if (auto initialized = initialize_module(*module); !initialized.ok()) return initialized;
  std::lock_guard guard(lock_);
  auto same_name = std::find_if(modules_.begin(), modules_.end(),
                                [&](const auto& m) { return m->name() == module->name(); });
  if (same_name != modules_.end()) {
    *same_name = std::move(module);
  } else {
    modules_.push_back(std::move(module));
  }
  return {};
}

Result<void> ModuleRegistry::initialize_all() {
  for (const auto& module : modules()) {
    if (auto initialized = initialize_module(*module); !initialized.ok()) return initialized;
  }
  return {};
}

std::shared_ptr<HostModule> ModuleRegistry::find(std::string_view name) const {
  std::lock_guard guard(lock_);
  for (const auto& module : modules_) {
    if (module->name() == name) return module;
  }
  return nullptr;
}

std::vector<std::shared_ptr<HostModule>> ModuleRegistry::modules() const {
  std::lock_guard guard(lock_);
  return modules_;
}

bool ModuleRegistry::allow_navigation(std::string_view url) const {
  auto snapshot = modules();
  return std::all_of(snapshot.begin(), snapshot.end(),
                     [&](const auto& module) { return module->allow_navigation(url); });
}

}  // namespace brimlake::modules
