#pragma once
// The grant tables: which command keys are allowed or denied, for which pages and windows, and
// the scope values that belong to the grants.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "acl/label_glob.hpp"
#include "acl/origin.hpp"
#include "acl/url_pattern.hpp"

namespace brimlake::acl {

// Which pages a grant covers: those of the host's own local schemes, or remote pages whose
// address the pattern accepts.
struct LocalContext {
  friend bool operator==(const LocalContext&, const LocalContext&) = default;
};
struct RemoteContext {
  UrlPattern pattern;
  friend bool operator==(const RemoteContext&, const RemoteContext&) = default;
};
using PageContext = std::variant<LocalContext, RemoteContext>;

// Local matches local and a remote pattern matches the remote pages it accepts; a local context
// never matches a remote page, nor a remote context a local one.
bool context_matches(const PageContext& context, const RequestOrigin& origin);

// One resolved grant of a command key.
struct GrantEntry {
  PageContext context;
  std::vector<LabelGlob> windows;   // window labels the grant covers
  std::vector<LabelGlob> webviews;  // web view labels the grant covers
  std::optional<std::uint64_t> scope_key;
  friend bool operator==(const GrantEntry&, const GrantEntry&) = default;

  // Some web view pattern accepts the web view label, or some window pattern the window label.
  [[nodiscard]] bool covers_labels(std::string_view window_label,
                                   std::string_view webview_label) const;
};

// Scope values handed to a command that reads its scope.
struct ScopeGrant {
  std::vector<nlohmann::json> allow;
  std::vector<nlohmann::json> deny;
};

using GrantTable = std::map<std::string, std::vector<GrantEntry>, std::less<>>;  // by command key

struct GrantTables {
  GrantTable allow;
  GrantTable deny;
  std::map<std::uint64_t, ScopeGrant> command_scopes;            // by scope key
  std::map<std::string, ScopeGrant, std::less<>> global_scopes;  // by module key
};

}  // namespace brimlake::acl
