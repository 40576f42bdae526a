#pragma once
// The one way a page's call reaches host code, whichever transport brought it: the sender is
// classified, the invoke key checked, the permission gate asked, and the call handed to its host
// module or to the application's command handler.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "acl/authority.hpp"
#include "acl/origin.hpp"
#include "bridge/bridge_call.hpp"
#include "host/shell.hpp"
#include "modules/app_commands.hpp"
#include "modules/invocation.hpp"
#include "modules/module_registry.hpp"

namespace brimlake::bridge {

// Writes one line to the host's error output (the program: stderr).
using DiagnosticWriter = std::function<void(std::string_view line)>;

class BridgeDispatcher {
 public:
  // The authority and the modules must outlive the dispatcher.
  BridgeDispatcher(const acl::PermissionAuthority& authority,
                   const modules::ModuleRegistry& modules, std::string invoke_key,
                   acl::LocalOrigins local_origins, DiagnosticWriter write_diagnostic,
                   modules::AppCommandHandler app_commands = modules::no_app_commands());

  // `webview` is the sender (never null). Every outcome goes to `responder`: the module's own
  // answer (now or later, from any thread), or a JSON text error for a refused, unknown or failing
  // command. A call whose invoke key does not match gets no answer at all; one diagnostic line that
  // names neither key is written.
  void dispatch(BridgeCall call, const std::shared_ptr<host::WebView>& webview,
                const modules::InvokeResponder& responder) const;

 private:
  void run_module_command(std::string_view module_name, modules::Invocation& invocation) const;
  void run_app_command(modules::Invocation& invocation) const;

  const acl::PermissionAuthority& authority_;
  const modules::ModuleRegistry& modules_;
  std::string invoke_key_;
  acl::LocalOrigins local_origins_;
  DiagnosticWriter write_diagnostic_;
  modules::AppCommandHandler app_commands_;
};

}  // namespace brimlake::bridge
