#pragma once
// The permission gate every bridge call passes before any host code runs for it.

#include <string_view>
#include <vector>

#include "acl/authority.hpp"
#include "acl/grants.hpp"
#include "acl/origin.hpp"
#include "util/result.hpp"

namespace brimlake::acl {

struct GateRequest {
  std::string_view command_key;  // exactly as the page sent it
  const RequestOrigin& origin;
  std::string_view window_label;
  std::string_view webview_label;
};

// Proceed, with the grant entries that matched (possibly none), or refuse with "Command <key> not
// allowed by ACL". A permission is needed unless an application command comes from a local page
// and the application has no manifest of its own; where one is needed, the channel-fetch command
// (compared exactly) and any key with matching grants pass.
Result<std::vector<GrantEntry>> check_permission(const PermissionAuthority& authority,
                                                 const GateRequest& request);

}  // namespace brimlake::acl
