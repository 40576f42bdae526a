#include "platform/gtk/gtk_window_events.hpp"

#include <cstdio>
#include <exception>
#include <string_view>

namespace brimlake::gtk {

namespace {

struct WindowEvents {
  host::WindowEventHandler handler;
  int width = -1;
  int height = -1;

  // The platform calls in here from C: nothing may escape.
  void report(std::string_view name, nlohmann::json payload) const noexcept {
    try {
      if (handler) handler(name, std::move(payload));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brimlake: window event %.*s failed: %s\n",
                   static_cast<int>(name.size()), name.data(), e.what());
    }
  }
};

WindowEvents& events_of(gpointer data) { return *static_cast<WindowEvents*>(data); }

void on_layout(GdkSurface* /*surface*/, int width, int height, gpointer data) {
  auto& events = events_of(data);
  if (width == events.width && height == events.height) return;
  events.width = width;
  events.height = height;
  events.report("resize", {{"width", width}, {"height", height}});
}

void on_realize(GtkWidget* widget, gpointer data) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(widget));
  if (surface != nullptr) g_signal_connect(surface, "layout", G_CALLBACK(on_layout), data);
}

void on_active(GObject* window, GParamSpec* /*property*/, gpointer data) {
  events_of(data).report(gtk_window_is_active(GTK_WINDOW(window)) ? "focus" : "blur", nullptr);
}

void on_scale(GObject* window, GParamSpec* /*property*/, gpointer data) {
  events_of(data).report("scale-change",
                         {{"scaleFactor", gtk_widget_get_scale_factor(GTK_WIDGET(window))}});
}

gboolean on_close_request(GtkWindow* /*window*/, gpointer data) {
  events_of(data).report("close-requested", nullptr);
  return FALSE;  // the window closes as usual
}

void on_destroy(GtkWidget* /*window*/, gpointer data) {
  events_of(data).report("destroyed", nullptr);
}

}  // namespace

void connect_window_events(GtkWindow* window, WebKitWebView* /*webview*/,
                           host::WindowEventHandler handler) {
  auto* events = new WindowEvents{std::move(handler)};
  // Freed with the window, after its last signal.
  g_object_set_data_full(G_OBJECT(window), "brimlake-window-events", events,
                         [](gpointer data) { delete static_cast<WindowEvents*>(data); });
  if (gtk_widget_get_realized(GTK_WIDGET(window))) on_realize(GTK_WIDGET(window), events);
  g_signal_connect(window, "realize", G_CALLBACK(on_realize), events);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(on_active), events);
  g_signal_connect(window, "notify::scale-factor", G_CALLBACK(on_scale), events);
  g_signal_connect(window, "close-request", G_CALLBACK(on_close_request), events);
  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), events);
  events->report("window-created", nullptr);
  events->report("webview-created", nullptr);
}

}  // namespace brimlake::gtk
