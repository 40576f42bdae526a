#include "acl/authority.hpp"

#include "acl/compiled_in_grants.hpp"

#include <algorithm>
#include <utility>

namespace brimlake::acl {

PermissionAuthority::PermissionAuthority(PermissionCatalogue catalogue, GrantTables tables,
                                         bool application_manifest)
    : catalogue_(std::move(catalogue)),
      tables_(std::move(tables)),
      application_manifest_(application_manifest) {
  for (const auto& scope : tables_.command_scopes) command_scope_caches_.try_emplace(scope.first);
}

std::optional<std::vector<GrantEntry>> PermissionAuthority::resolve_access(
    std::string_view command_key, std::string_view window_label, std::string_view webview_label,
    const RequestOrigin& origin) const {
  std::lock_guard guard(*lock_);
  if (auto denied = tables_.deny.find(command_key); denied != tables_.deny.end()) {
    const auto& entries = denied->second;
    if (std::any_of(entries.begin(), entries.end(), [&](const GrantEntry& entry) {
          return context_matches(entry.context, origin);
        })) {
      return std::nullopt;
    }
  }
  auto allowed = tables_.allow.find(command_key);
  if (allowed == tables_.allow.end()) return std::nullopt;
  std::vector<GrantEntry> selected;
  for (const GrantEntry& entry : allowed->second) {
    if (context_matches(entry.context, origin) &&
        entry.covers_labels(window_label, webview_label)) {
      selected.push_back(entry);
    }
  }
  if (selected.empty()) return std::nullopt;
  return selected;
}

PermissionAuthority make_compiled_in_authority() {
  return PermissionAuthority(build_catalogue(), compiled_in_grant_tables(), false);
}

}  // namespace brimlake::acl
