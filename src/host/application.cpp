#include "host/application.hpp"

#include "bridge/local_asset_handler.hpp"
#include "bridge/window_origin.hpp"

namespace brimlake::host {

namespace {

constexpr std::string_view kAssetScheme = "brimlake";

std::string address_text(const config::WindowAddress& address) {
  if (const auto* remote = std::get_if<config::RemoteAddress>(&address)) return remote->url;
  if (const auto* custom = std::get_if<config::CustomSchemeAddress>(&address)) return custom->url;
  return bridge::local_origin(kAssetScheme, bridge::LocalOriginForm::SchemeLocalhost) + "/" +
         std::get<config::LocalPage>(address).path;
}

}  // namespace

Application::Application(config::AppContext context, std::unique_ptr<Shell> shell,
                         bridge::PageScripts scripts, std::string invoke_key,
                         std::vector<std::string> arguments)
    : context_(std::move(context)),
      shell_(std::move(shell)),
      scripts_(std::move(scripts)),
      invoke_key_(std::move(invoke_key)),
      arguments_(std::move(arguments)) {}

Result<void> Application::create_window(const config::WindowDefinition& definition) {
  auto setup = web_view_setup(definition);
  if (!setup) return setup.error();
  return shell_->create_window(definition, *setup);
}

Result<WebViewSetup> Application::web_view_setup(const config::WindowDefinition& definition) {
  WebViewSetup setup;
  std::vector<std::string> module_scripts;
  for (const auto& module : modules_.modules()) {
    if (module->page_script()) module_scripts.push_back(*module->page_script());
  }
  // A window's web view carries the window's own label.
  auto scripts = scripts_.for_webview(definition.label, definition.label, module_scripts);
  if (!scripts) return scripts.error();
  setup.page_scripts = std::move(*scripts);

  const auto form = bridge::LocalOriginForm::SchemeLocalhost;
  // Fixed when the web view is created, from the address it is created with.
  std::string origin = bridge::window_origin(address_text(definition.url), form);
  std::string local_origin = bridge::local_origin(kAssetScheme, form);
  setup.schemes.push_back(SchemeHandler{
      std::string(kAssetScheme),
      [this, origin, local_origin](std::weak_ptr<WebView>, HttpRequest request,
                                   HttpResponder respond) {
        runtime_.spawn([this, origin, local_origin, url = std::move(request.url),
                        respond = std::move(respond)] {
          respond(bridge::answer_local_asset(*context_.assets, local_origin, url, origin));
        });
      }});
  setup.allow_navigation = [this](std::string_view url) { return modules_.allow_navigation(url); };
  return setup;
}

}  // namespace brimlake::host
