#pragma once
// The running host: the context, the modules, the worker pool and the shell, and what every web
// view it creates is given.

#include <memory>
#include <string>
#include <vector>

#include "app/app_context.hpp"
#include "bridge/dispatch.hpp"
#include "channels/channel_data_queue.hpp"
#include "host/shell.hpp"
#include "modules/module_registry.hpp"
#include "scripts/page_scripts.hpp"
#include "util/async_runtime.hpp"

namespace brimlake::app {

class Application {
 public:
  Application(app::AppContext context, std::unique_ptr<host::Shell> shell,
              scripts::PageScripts scripts, std::string invoke_key,
              std::vector<std::string> arguments, LocalOriginForm local_origin_form);

  modules::ModuleRegistry& modules() { return modules_; }
  host::Shell& shell() { return *shell_; }
  [[nodiscard]] const app::AppContext& context() const { return context_; }
  [[nodiscard]] const std::vector<std::string>& arguments() const { return arguments_; }
  // Large channel messages waiting to be fetched, for every web view of the application.
  channels::ChannelDataQueue& channel_queue() { return channel_queue_; }

  // Creates the window and its web view, which first navigates to the definition's address.
  Result<void> create_window(const config::WindowDefinition& definition);

 private:
  Result<host::WebViewSetup> web_view_setup(const config::WindowDefinition& definition);
  // Emits a window's platform event as "brimlake://" + name to the listeners of that window.
  void emit_window_event(const std::string& window_label, const host::WindowEvent& event);

  app::AppContext context_;
  std::unique_ptr<host::Shell> shell_;
  scripts::PageScripts scripts_;
  std::vector<std::string> arguments_;
  LocalOriginForm local_origin_form_;
  channels::ChannelDataQueue channel_queue_;
  modules::ModuleRegistry modules_;
  AsyncRuntime runtime_;
  bridge::BridgeDispatcher dispatcher_;
};

}  // namespace brimlake::app
