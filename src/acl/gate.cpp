#include "acl/gate.hpp"

#include "acl/command_key.hpp"
#include "acl/messages.hpp"

namespace brimlake::acl {

Result<std::vector<GrantEntry>> check_permission(const PermissionAuthority& authority,
                                                 const GateRequest& request) {
  auto granted = authority.resolve_access(request.command_key, request.window_label,
                                          request.webview_label, request.origin);
  if (granted) return std::move(*granted);
  const bool permission_needed = split_command_key(request.command_key).is_module ||
                                 !is_local(request.origin) || authority.has_application_manifest();
  if (!permission_needed || request.command_key == kChannelFetchCommand) {
    return std::vector<GrantEntry>{};
  }
  return fail(not_allowed_by_acl(request.command_key));
}

}  // namespace brimlake::acl
