#pragma once
// How a window definition's web view settings map onto WebKitGTK.
//
//   developer tools             always off (enable-developer-extras): no inspector by shortcut or
//                               context menu, whatever `devtools` says
//   javascriptDisabled          enable-javascript
//   default context menu        WebKit's own, left on
//   zoomHotkeysEnabled (off)    WebKitGTK binds no zoom keys or Ctrl+wheel itself; its pinch
//                               gesture is removed from the widget
//   swipe navigation            enable-back-forward-navigation-gestures off
//   autoplay                    media-playback-requires-user-gesture off
//   userAgent                   user-agent, only when given
//   backgroundColor/transparent the web view's background colour
//   status bar, autofill,       WebKitGTK has no such settings: nothing to map
//   browser accelerator keys
//   tracking prevention, proxy  on the network session (webkit_network_sessions.hpp)

#include <webkit/webkit.h>

#include "config/window_definition.hpp"

namespace brimlake::gtk {

WebKitSettings* new_web_view_settings(const config::WindowDefinition& definition);
// Settings that live on the widget rather than in WebKitSettings.
void apply_widget_settings(WebKitWebView* view, const config::WindowDefinition& definition);

}  // namespace brimlake::gtk
