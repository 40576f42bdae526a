#pragma once
// How a window definition's web view settings map onto WebKitGTK.
//
//   developer tools             always off (enable-developer-extras): no inspector by shortcut or
//                               context menu, whatever `devtools` says; GTK's own debugger keys are
//                               taken off the window too (gtk_inspector_keys.hpp)
//   javascriptDisabled          enable-javascript
//   default context menu        WebKit's own, left on (without "Inspect Element")
//   zoomHotkeysEnabled (off)    WebKitGTK binds no zoom to Ctrl+plus/minus or Ctrl+wheel by itself;
//                               its pinch gesture is taken off the widget. With the setting on,
//                               only pinching zooms: there is no keyboard or wheel zoom to switch
//                               on.
//   swipe navigation            enable-back-forward-navigation-gestures off
//   autoplay                    media-playback-requires-user-gesture off
//   userAgent                   user-agent, only when given
//   backgroundColor/transparent the web view's background colour
//   tracking prevention, proxy  on the network session (webkit_network_sessions.hpp)
//   UI languages                on the web context (gtk_shell.cpp)
//   light and dark              GTK's prefer-dark setting, which WebKitGTK follows (gtk_theme.hpp)
//
// WebView2 settings WebKitGTK has no counterpart for, so nothing is mapped: the status bubble (none
// is ever shown), general autofill (WebKitGTK fills no forms), the browser's accelerator keys
// (it has none to switch), draggable regions by the CSS app-region property (not supported),
// browser extensions, the overlay scroll bar style (GTK decides), browser command-line arguments
// and release channels (the engine is a linked library), single sign-on, crash reporting and
// exclusive access to the data folder.

#include <webkit/webkit.h>

#include "config/window_definition.hpp"

namespace brimlake::gtk {

WebKitSettings* new_web_view_settings(const config::WindowDefinition& definition);
// Settings that live on the widget rather than in WebKitSettings.
void apply_widget_settings(WebKitWebView* view, const config::WindowDefinition& definition);

}  // namespace brimlake::gtk
