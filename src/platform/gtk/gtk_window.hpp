#pragma once
// A native GTK window built from the frame settings of a window definition, holding one web view.

#include <gtk/gtk.h>

#include <memory>

#include "config/window_definition.hpp"
#include "platform/gtk/webkit_webview.hpp"

namespace brimlake::gtk {

class GtkHostWindow {
 public:
  GtkHostWindow(GtkApplication* app, const config::WindowDefinition& definition,
                std::shared_ptr<WebKitHostWebView> webview);
  ~GtkHostWindow();
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  void show(const config::WindowDefinition& definition);
  [[nodiscard]] GtkWindow* window() const { return window_; }

 private:
  GtkWindow* window_;
  std::shared_ptr<WebKitHostWebView> webview_;
};

}  // namespace brimlake::gtk
