#include "acl/catalogue.hpp"

#include <algorithm>

#include "acl/catalogue_tables.hpp"

namespace brimlake::acl {

namespace {

constexpr std::string_view kModuleKeyPrefix = "core:";
constexpr std::string_view kAggregateKey = "core";
constexpr std::string_view kDefaultGroup = "default";

std::string rule_identifier(std::string_view prefix, std::string_view command) {
  std::string identifier(prefix);
  identifier.append(command);
  std::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(),
               '_', '-');
  return identifier;
}

PermissionGroup default_group(std::span<const std::string_view> members) {
  return {std::string(kDefaultGroup), {}, {members.begin(), members.end()}};
}

ModuleManifest host_module_manifest(const HostModuleTable& table) {
  ModuleManifest manifest;
  manifest.default_group = default_group(table.default_members);
  for (std::string_view command : table.commands) {
    PermissionRule allow;
    allow.identifier = allow_rule_identifier(command);
    allow.commands.allow.emplace_back(command);
    PermissionRule deny;
    deny.identifier = deny_rule_identifier(command);
    deny.commands.deny.emplace_back(command);
    manifest.rules.emplace(allow.identifier, std::move(allow));
    manifest.rules.emplace(deny.identifier, std::move(deny));
  }
  return manifest;
}

}  // namespace

const PermissionRule* ModuleManifest::find_rule(std::string_view identifier) const {
  auto it = rules.find(identifier);
  return it == rules.end() ? nullptr : &it->second;
}

const PermissionGroup* ModuleManifest::find_group(std::string_view identifier) const {
  if (default_group && default_group->identifier == identifier) return &*default_group;
  auto it = groups.find(identifier);
  return it == groups.end() ? nullptr : &it->second;
}

const ModuleManifest* PermissionCatalogue::find_module(std::string_view key) const {
  auto it = modules_.find(key);
  return it == modules_.end() ? nullptr : &it->second;
}

const PermissionGroup* PermissionCatalogue::find_group(std::string_view reference) const {
  const auto colon = reference.rfind(':');
  if (colon == std::string_view::npos) return nullptr;
  const ModuleManifest* module = find_module(reference.substr(0, colon));
  return module ? module->find_group(reference.substr(colon + 1)) : nullptr;
}

PermissionCatalogue build_catalogue() {
  ByIdentifier<ModuleManifest> modules;
  ModuleManifest aggregate;
  aggregate.default_group = default_group(aggregate_default_members());
  modules.emplace(kAggregateKey, std::move(aggregate));
  for (const HostModuleTable& table : host_module_tables()) {
    modules.emplace(module_key(table.name), host_module_manifest(table));
  }
  return PermissionCatalogue(std::move(modules));
}

std::string module_key(std::string_view module_name) {
  std::string key(kModuleKeyPrefix);
  key.append(module_name);
  return key;
}

std::string_view module_name(std::string_view module_key) {
  if (module_key.starts_with(kModuleKeyPrefix)) module_key.remove_prefix(kModuleKeyPrefix.size());
  return module_key;
}

std::string allow_rule_identifier(std::string_view command) {
  return rule_identifier("allow-", command);
}

std::string deny_rule_identifier(std::string_view command) {
  return rule_identifier("deny-", command);
}

}  // namespace brimlake::acl
