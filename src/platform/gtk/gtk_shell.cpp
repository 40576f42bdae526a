#include "platform/gtk/gtk_shell.hpp"

#include <cstdio>
#include <exception>

#include "config/identity.hpp"

namespace brimlake::gtk {

namespace {
std::string address_of(const config::WindowAddress& address) {
  struct Visitor {
    std::string operator()(const config::RemoteAddress& a) const { return a.url; }
    std::string operator()(const config::CustomSchemeAddress& a) const { return a.url; }
    // Local pages are served by the app-asset scheme.
    std::string operator()(const config::LocalPage& a) const {
      return "brimlake://localhost/" + a.path;
    }
  };
  return std::visit(Visitor{}, address);
}
}  // namespace

GtkShell::GtkShell()
    : app_(gtk_application_new(std::string(config::kApplicationIdentifier).c_str(),
                               G_APPLICATION_NON_UNIQUE)),
      web_context_(webkit_web_context_new()),
      schemes_(web_context_, main_thread_) {}

GtkShell::~GtkShell() {
  windows_.clear();
  g_object_unref(web_context_);
  g_object_unref(app_);
}

int GtkShell::run(std::function<void()> on_ready) {
  on_ready_ = std::move(on_ready);
  g_signal_connect(app_, "activate", G_CALLBACK(&GtkShell::on_activate), this);
  // The command line is recorded by the start-up, never interpreted: GTK gets none of it.
  int status = g_application_run(G_APPLICATION(app_), 0, nullptr);
  return exit_status_ != 0 ? exit_status_ : status;
}

void GtkShell::quit(int status) {
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_));
}

void GtkShell::on_activate(GApplication*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  if (std::exchange(shell->ready_, true)) return;
  // Keep the loop alive while windows are being created, then let the last window end it.
  g_application_hold(G_APPLICATION(shell->app_));
  try {
    shell->on_ready_();
  } catch (const std::exception& e) {
    // Nothing may unwind through GLib; an escaped error is as fatal as a failed window.
    std::fprintf(stderr, "Failed to setup app: %s\n", e.what());
    shell->quit(101);
  }
  g_application_release(G_APPLICATION(shell->app_));
}

Result<void> GtkShell::create_window(const config::WindowDefinition& definition,
                                     const host::WebViewSetup& setup) {
  auto webview = std::make_shared<WebKitHostWebView>(web_context_, schemes_, definition, setup);
  webview->attach();
  auto window = std::make_unique<GtkHostWindow>(app_, definition, webview);
  webview->load(address_of(definition.url));
  window->show(definition);
  windows_.push_back(std::move(window));
  return {};
}

Result<std::unique_ptr<host::Shell>> GtkPlatform::create_shell() {
  if (!gtk_init_check()) return fail("failed to initialize GTK: cannot open display");
  return std::unique_ptr<host::Shell>(std::make_unique<GtkShell>());
}

}  // namespace brimlake::gtk
