#pragma once
// Reports a window's own events to the host, which emits them to page listeners as
// "brimlake://" + name: resize {width, height} (logical pixels, on each new size of the window's
// surface), focus and blur, close-requested, destroyed, scale-change {scaleFactor}, and
// window-created / webview-created once, when connected.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "host/shell.hpp"

namespace brimlake::gtk {

// The handler lives as long as the window.
void connect_window_events(GtkWindow* window, WebKitWebView* webview,
                           host::WindowEventHandler handler);

}  // namespace brimlake::gtk
