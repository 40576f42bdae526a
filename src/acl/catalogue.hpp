#pragma once
// The permission catalogue: for every host module, the permissions that could be granted to pages
// (one allow and one deny rule per command) and the module's default group. It grants nothing by
// itself; the grant tables decide.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlake::acl {

enum class TargetPlatform { Linux, Windows, MacOS, Android, IOS };

struct CommandLists {
  std::vector<std::string> allow;  // command names
  std::vector<std::string> deny;
};

struct ScopeLists {
  std::optional<std::vector<nlohmann::json>> allow;
  std::optional<std::vector<nlohmann::json>> deny;
};

struct PermissionRule {
  std::string identifier;                // "allow-set-title", equal to its key in the module
  std::optional<std::uint64_t> version;  // positive when present
  std::optional<std::string> description;
  CommandLists commands;
  ScopeLists scope;
  std::optional<std::vector<TargetPlatform>> platforms;  // absent: every platform
};

struct PermissionGroup {
  std::string identifier;
  std::string description;
  // Rule identifiers of the module itself, or qualified group references ("core:window:default").
  std::vector<std::string> members;
};

template <class T>
using ByIdentifier = std::map<std::string, T, std::less<>>;  // byte-wise order, exact look-up

struct ModuleManifest {
  std::optional<PermissionGroup> default_group;
  ByIdentifier<PermissionRule> rules;
  ByIdentifier<PermissionGroup> groups;  // groups other than the default one
  std::optional<nlohmann::json> global_scope_schema;

  [[nodiscard]] const PermissionRule* find_rule(std::string_view identifier) const;
  // The default group or one of the other groups.
  [[nodiscard]] const PermissionGroup* find_group(std::string_view identifier) const;
};

class PermissionCatalogue {
 public:
  PermissionCatalogue() = default;
  explicit PermissionCatalogue(ByIdentifier<ModuleManifest> modules)
      : modules_(std::move(modules)) {}

  // Keyed by module key ("core:window"); the aggregate entry is "core".
  [[nodiscard]] const ByIdentifier<ModuleManifest>& modules() const { return modules_; }
  [[nodiscard]] const ModuleManifest* find_module(std::string_view module_key) const;
  // A qualified group reference: module key, ":", group identifier ("core:window:default").
  [[nodiscard]] const PermissionGroup* find_group(std::string_view reference) const;

 private:
  ByIdentifier<ModuleManifest> modules_;
};

// The catalogue of the host's modules, compiled in; built once while the application context is.
PermissionCatalogue build_catalogue();

// "core:" + module name; the inverse gives the name a page writes into a command key.
std::string module_key(std::string_view module_name);
std::string_view module_name(std::string_view module_key);

// "allow-" / "deny-" followed by the command name with every "_" written as "-".
std::string allow_rule_identifier(std::string_view command);
std::string deny_rule_identifier(std::string_view command);

}  // namespace brimlake::acl
