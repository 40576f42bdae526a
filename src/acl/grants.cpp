#include "acl/grants.hpp"

#include <algorithm>

namespace brimlake::acl {

bool context_matches(const PageContext& context, const RequestOrigin& origin) {
  if (std::holds_alternative<LocalContext>(context)) return is_local(origin);
  const auto* remote = std::get_if<RemoteOrigin>(&origin);
  return remote && std::get<RemoteContext>(context).pattern.matches(remote->url);
}

bool GrantEntry::covers_labels(std::string_view window_label,
                               std::string_view webview_label) const {
  auto accepts = [](const std::vector<LabelGlob>& globs, std::string_view label) {
    return std::any_of(globs.begin(), globs.end(),
                       [&](const LabelGlob& glob) { return glob.matches(label); });
  };
  return accepts(webviews, webview_label) || accepts(windows, window_label);
}

}  // namespace brimlake::acl
