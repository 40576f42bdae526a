#pragma once
// What a window's web view is like, decided here once from its definition for every host: a host
// maps each field onto its engine and decides none of it again.

#include <optional>
#include <string>
#include <string_view>

#include "config/window_definition.hpp"
#include "host/proxy_url.hpp"
#include "util/local_origin.hpp"
#include "util/result.hpp"

namespace brimlake::host {

struct WebViewOptions {
  // The engine's developer tools (inspector, its shortcuts and menu entry): always off, whatever
  // the definition's `devtools` says; a user must not open them by accident.
  bool developer_tools = false;
  // Zooming by keyboard, wheel and pinch: the definition's `zoomHotkeysEnabled`.
  bool zoom = false;
  bool status_bar = false;            // the link-target bubble
  bool default_context_menus = true;  // the engine's own right-click menu
  bool swipe_navigation = false;      // back and forward by swiping
  bool scripts = true;                // off when the definition sets `javascriptDisabled`
  bool autoplay_without_gesture = true;
  bool tracking_prevention = true;
  bool general_autofill = true;           // the definition's `generalAutofillEnabled`
  std::optional<std::string> user_agent;  // none: the engine's own
  // Painted behind the page: fully transparent for a `transparent` window, else the definition's
  // `backgroundColor`; none leaves the engine's own.
  std::optional<config::Color> background;
  // Drops from outside the program go to the host, which reports them as window events; off, the
  // engine handles them as a browser would. The definition's `dragDropEnabled`.
  bool host_takes_drops = true;
  bool in_private = false;  // no browsing data kept: the definition's `incognito`
  std::optional<ProxyServer> proxy;
  // Marked for an automation session to drive (BRIMLAKE_AUTOMATION is exactly "true").
  bool automation = false;
  bool new_windows = false;      // off: every page request for a new window is refused
  bool silent_downloads = true;  // accepted without asking, into the default download folder
  LocalOriginForm local_origin_form = LocalOriginForm::SchemeLocalhost;

  // The origin under which the web view reaches one of our schemes, e.g. "http://ipc.localhost".
  [[nodiscard]] std::string local_origin(std::string_view scheme) const {
    return brimlake::local_origin(scheme, local_origin_form);
  }
};

// Fails only for a proxy address other than http or socks5 ("Invalid proxy url").
Result<WebViewOptions> web_view_options(const config::WindowDefinition& definition,
                                        LocalOriginForm local_origin_form);

}  // namespace brimlake::host
