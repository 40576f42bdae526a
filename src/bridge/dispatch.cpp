#include "bridge/dispatch.hpp"

#include <exception>

#include "acl/command_key.hpp"
#include "acl/gate.hpp"
#include "acl/messages.hpp"
#include "bridge/invoke_key_check.hpp"

namespace brimlake::bridge {

namespace {

// Names neither key: the log must not help anyone who reads it to forge calls.
constexpr std::string_view kKeyMismatchLine =
    "brimlake: dropped a bridge call whose invoke key did not match";

}  // namespace

BridgeDispatcher::BridgeDispatcher(const acl::PermissionAuthority& authority,
                                   const modules::ModuleRegistry& modules, std::string invoke_key,
                                   acl::LocalOrigins local_origins,
                                   DiagnosticWriter write_diagnostic,
                                   modules::AppCommandHandler app_commands)
    : authority_(authority),
      modules_(modules),
      invoke_key_(std::move(invoke_key)),
      local_origins_(std::move(local_origins)),
      write_diagnostic_(std::move(write_diagnostic)),
      app_commands_(std::move(app_commands)) {}

void BridgeDispatcher::dispatch(BridgeCall call, const std::shared_ptr<host::WebView>& webview,
                                const modules::InvokeResponder& responder) const {
  const auto origin = acl::classify_origin(call.page_url, local_origins_);
  if (!invoke_key_matches(invoke_key_, call.invoke_key)) {
    write_diagnostic_(kKeyMismatchLine);
    return;
  }

  auto gate = acl::check_permission(
      authority_, {call.command_key, origin, webview->window_label(), webview->label()});
  if (!gate.ok()) {
    responder.reject(gate.error().message);
    return;
  }

  // The views of `key` point into call.command_key, which is copied, never moved, below.
  const auto key = acl::split_command_key(call.command_key);
  modules::Invocation invocation{
      .command_key = call.command_key,
      .command = std::string(key.command),
      .payload = std::move(call.payload),
      .headers = std::move(call.headers),
      .page_url = std::move(call.page_url),
      .webview = webview,
      .responder = responder,
  };
  try {
    if (key.is_module) {
      run_module_command(key.module, invocation);
    } else {
      run_app_command(invocation);
    }
  } catch (const std::exception& e) {
    // A failing command answers with its reason instead of taking the bridge down; the responder
    // ignores this when the command had answered before it threw.
    responder.reject(e.what());
  }
}

void BridgeDispatcher::run_module_command(std::string_view module_name,
                                          modules::Invocation& invocation) const {
  const auto module = modules_.find(module_name);
  if (!module) {
    invocation.responder.reject(acl::plugin_not_found(module_name));
  } else if (!module->handle(invocation)) {
    invocation.responder.reject(acl::command_not_found(invocation.command));
  }
}

void BridgeDispatcher::run_app_command(modules::Invocation& invocation) const {
  if (!app_commands_(invocation)) {
    invocation.responder.reject(acl::command_not_found(invocation.command_key));
  }
}

}  // namespace brimlake::bridge
