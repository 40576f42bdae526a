#pragma once
// The host's ordered module list. Registering initialises a module at once; a module registered
// under a name already present replaces the earlier one in its place.

#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "modules/host_module.hpp"

namespace brimlake::modules {

class ModuleRegistry {
 public:
  Result<void> register_module(std::shared_ptr<HostModule> module);
  // The final pass over every module in list order.
  Result<void> initialize_all();

  [[nodiscard]] std::shared_ptr<HostModule> find(std::string_view name) const;
  [[nodiscard]] std::vector<std::shared_ptr<HostModule>> modules() const;
  // Every module in order is asked; the first refusal cancels the navigation.
  [[nodiscard]] bool allow_navigation(std::string_view url) const;

 private:
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<HostModule>> modules_;
};

}  // namespace brimlake::modules
