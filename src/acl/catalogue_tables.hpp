#pragma once
// The compiled-in data of the permission catalogue: the commands of each host module and the
// members of the default groups. The catalogue derives its rules from these tables.

#include <span>
#include <string_view>

namespace brimlake::acl {

struct HostModuleTable {
  std::string_view name;                              // as in command keys: "window"
  std::span<const std::string_view> commands;         // in byte-wise order of their rules
  std::span<const std::string_view> default_members;  // allow-rule identifiers, in group order
};

// The nine host modules, in byte-wise order of their keys.
std::span<const HostModuleTable> host_module_tables();

// The aggregate default group "core:default": the modules' default groups, in group order.
std::span<const std::string_view> aggregate_default_members();

}  // namespace brimlake::acl
