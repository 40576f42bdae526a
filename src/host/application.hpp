#pragma once
// The running host: the context, the modules, the worker pool and the shell, and what every web
// view it creates is given.

#include <memory>
#include <string>
#include <vector>

#include "bridge/channel_data_queue.hpp"
#include "bridge/dispatch.hpp"
#include "bridge/page_scripts.hpp"
#include "config/app_context.hpp"
#include "host/async_runtime.hpp"
#include "host/module_registry.hpp"
#include "host/shell.hpp"

namespace brimlake::host {

class Application {
 public:
  Application(config::AppContext context, std::unique_ptr<Shell> shell, bridge::PageScripts scripts,
              std::string invoke_key, std::vector<std::string> arguments,
              LocalOriginForm local_origin_form);

  ModuleRegistry& modules() { return modules_; }
  Shell& shell() { return *shell_; }
  [[nodiscard]] const config::AppContext& context() const { return context_; }
  [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }
  // Large channel messages waiting to be fetched, for every web view of the application.
  bridge::ChannelDataQueue& channel_queue() { return channel_queue_; }

  // Creates the window and its web view, which first navigates to the definition's address.
  Result<void> create_window(const config::WindowDefinition& definition);

 private:
  Result<WebViewSetup> web_view_setup(const config::WindowDefinition& definition);
  // Emits a window's platform event as "brimlake://" + name to the listeners of that window.
  void emit_window_event(const std::string& window_label, std::string_view name,
                         const nlohmann::json& payload);

  config::AppContext context_;
  std::unique_ptr<Shell> shell_;
  bridge::PageScripts scripts_;
  std::vector<std::string> arguments_;
  LocalOriginForm local_origin_form_;
  bridge::ChannelDataQueue channel_queue_;
  ModuleRegistry modules_;
  AsyncRuntime runtime_;
  bridge::BridgeDispatcher dispatcher_;
};

}  // namespace brimlake::host
