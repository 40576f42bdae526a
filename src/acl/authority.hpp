#pragma once
// The permission authority: the catalogue and the grant tables behind one exclusive lock, which
// is held only while one request is resolved. Built once at start-up and never changed after.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "acl/catalogue.hpp"
#include "acl/grants.hpp"
#include "acl/origin.hpp"
#include "acl/scope_cache.hpp"

namespace brimlake::acl {

class PermissionAuthority {
 public:
  // `application_manifest`: the application has put its own commands under permission control.
  PermissionAuthority(PermissionCatalogue catalogue, GrantTables tables, bool application_manifest);

  // No access (nothing) or the matching allow entries, in table order. A deny entry whose page
  // context matches the origin refuses the key whatever the labels; otherwise the allow entries
  // whose context matches the origin and whose patterns cover the window or web view label are
  // selected. Every call resolves anew.
  [[nodiscard]] std::optional<std::vector<GrantEntry>> resolve_access(
      std::string_view command_key, std::string_view window_label, std::string_view webview_label,
      const RequestOrigin& origin) const;

  [[nodiscard]] bool has_application_manifest() const { return application_manifest_; }
  [[nodiscard]] const PermissionCatalogue& catalogue() const { return catalogue_; }

  // The command scope of a grant (its scope key) in the command's own form T, made once by
  // `convert(const ScopeGrant&)`; null when no command scope has that key.
  template <class T, class Convert>
  std::shared_ptr<const T> command_scope(std::uint64_t scope_key, Convert&& convert) const {
    auto slot = command_scope_caches_.find(scope_key);
    if (slot == command_scope_caches_.end()) return nullptr;
    const ScopeGrant& grant = tables_.command_scopes.at(scope_key);
    return slot->second.get<T>([&] { return std::forward<Convert>(convert)(grant); });
  }

  // The global scopes, by module key, in the form T, made once by `convert(global_scopes)`.
  template <class T, class Convert>
  std::shared_ptr<const T> global_scope(Convert&& convert) const {
    return global_scope_cache_.get<T>(
        [&] { return std::forward<Convert>(convert)(tables_.global_scopes); });
  }

 private:
  PermissionCatalogue catalogue_;
  GrantTables tables_;
  bool application_manifest_;
  std::map<std::uint64_t, ScopeCache> command_scope_caches_;  // one slot per command scope
  ScopeCache global_scope_cache_;
  std::unique_ptr<std::mutex> lock_ = std::make_unique<std::mutex>();  // boxed: the authority moves
};

// The compiled-in catalogue with the program's grant tables, which are empty (except in a test-only
// build, see compiled_in_grants.hpp), and no application manifest: pages are granted nothing.
PermissionAuthority make_compiled_in_authority();

}  // namespace brimlake::acl
