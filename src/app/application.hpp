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
  // The workers stop first; then the members go in the order below.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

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

  // Destroyed from the bottom up. The platform calls back into the dispatcher, the modules, the
  // channel queue, the worker pool and the context (bridge requests, messages, navigation, window
  // events), also while its windows are being torn down, so the shell goes first and everything
  // it calls into outlives it. The workers answer through the shell's main thread, so they are
  // stopped before the shell goes (~Application): a job still spawned during the teardown is
  // dropped, its request closed, and nothing runs on a worker once the shell is gone.
  app::AppContext context_;
  scripts::PageScripts scripts_;
  std::vector<std::string> arguments_;
  LocalOriginForm local_origin_form_;
  channels::ChannelDataQueue channel_queue_;
  modules::ModuleRegistry modules_;
  bridge::BridgeDispatcher dispatcher_;
  AsyncRuntime runtime_;
  std::unique_ptr<host::Shell> shell_;
};

}  // namespace brimlake::app
