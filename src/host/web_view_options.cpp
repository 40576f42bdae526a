#include "host/web_view_options.hpp"

#include "host/automation.hpp"

namespace brimlake::host {

namespace {

std::optional<config::Color> background(const config::WindowDefinition& definition) {
  if (definition.transparent) return config::Color{0, 0, 0, 0};
  return definition.background_color;
}

}  // namespace

Result<WebViewOptions> web_view_options(const config::WindowDefinition& definition,
                                        LocalOriginForm local_origin_form) {
  WebViewOptions options;
  if (definition.proxy_url) {
    auto proxy = parse_proxy_url(*definition.proxy_url);
    if (!proxy.ok()) return proxy.error();
    options.proxy = std::move(proxy).value();
  }
  options.zoom = definition.zoom_hotkeys_enabled;
  options.scripts = !definition.javascript_disabled;
  options.general_autofill = definition.general_autofill_enabled;
  options.user_agent = definition.user_agent;
  options.background = background(definition);
  options.host_takes_drops = definition.drag_drop_enabled;
  options.in_private = definition.incognito;
  options.automation = automation_requested();
  options.local_origin_form = local_origin_form;
  return options;
}

}  // namespace brimlake::host
