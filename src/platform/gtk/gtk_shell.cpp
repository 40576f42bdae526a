#include "platform/gtk/gtk_shell.hpp"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "config/identity.hpp"
#include "host/automation.hpp"
#include "host/entry_guard.hpp"
#include "platform/gtk/gtk_rendering.hpp"
#include "platform/gtk/gtk_window_events.hpp"
#include "platform/gtk/webkit_permissions.hpp"

namespace brimlake::gtk {

namespace {

constexpr std::string_view kAutomationFailure = "starting an automation session failed";

using ApplicationInfoHandle =
    GLibHandle<WebKitApplicationInfo, &webkit_application_info_ref, &webkit_application_info_unref>;

// The user's UI languages as language tags, most preferred first ("en_US.UTF-8" gives "en-US").
std::vector<std::string> ui_languages() {
  std::vector<std::string> tags;
  for (const char* const* name = g_get_language_names(); *name != nullptr; ++name) {
    std::string tag = *name;
    if (tag == "C" || tag == "POSIX" || tag.find_first_of(".@") != std::string::npos) continue;
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
  }
  return tags;
}

// Installed or in the build tree, the icon theme folder sits at ../share/icons beside the program,
// which covers installs outside the system folders too.
void add_program_icon_folder() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  std::error_code error;
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  auto icons = program.parent_path().parent_path() / "share" / "icons";
  gtk_icon_theme_add_search_path(gtk_icon_theme_get_for_display(display), icons.c_str());
}

// Two engines over one profile lose each other's writes (web storage, cookies) and lock each other
// out of IndexedDB, so a second start on the same desktop session hands over to the running
// program through the session bus (see on_activate). An automation session keeps its browsing data
// apart and needs a program of its own.
GApplicationFlags application_flags() {
  return host::automation_requested() ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS;
}

}  // namespace

GtkShell::GtkShell()
    : app_(ObjectHandle<GtkApplication>::adopt(gtk_application_new(
          std::string(config::kApplicationIdentifier).c_str(), application_flags()))),
      fatal_exit_([this](int status) { quit(status); }),
      web_context_(ObjectHandle<WebKitWebContext>::adopt(webkit_web_context_new())),
      schemes_(web_context_.get(), main_thread_),
      automation_(host::automation_requested()) {
  add_program_icon_folder();
  std::vector<std::string> languages = ui_languages();
  if (!languages.empty()) {
    std::vector<const char*> names;
    names.reserve(languages.size() + 1);
    for (const auto& tag : languages) names.push_back(tag.c_str());
    names.push_back(nullptr);
    webkit_web_context_set_preferred_languages(web_context_.get(), names.data());
  }
  if (automation_) {
    webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
    g_signal_connect(web_context_.get(), "automation-started",
                     G_CALLBACK(&GtkShell::on_automation_started), this);
  }
}

void GtkShell::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                     gpointer self) {
  host::guard(kAutomationFailure, [&] {
    const auto info = ApplicationInfoHandle::adopt(webkit_application_info_new());
    webkit_application_info_set_name(info.get(), std::string(config::kProductName).c_str());
    webkit_automation_session_set_application_info(session, info.get());
    g_signal_connect(session, "create-web-view", G_CALLBACK(&GtkShell::on_automation_web_view),
                     self);
  });
}

// Sessions drive the main web view; the program opens no other.
WebKitWebView* GtkShell::on_automation_web_view(WebKitAutomationSession*, gpointer self) {
  return host::guard(
      kAutomationFailure,
      [self]() -> WebKitWebView* {
        auto webview = static_cast<GtkShell*>(self)->first_webview_.lock();
        return webview ? WEBKIT_WEB_VIEW(webview->widget()) : nullptr;
      },
      nullptr);
}

int GtkShell::run(std::function<void()> on_ready) {
  on_ready_ = std::move(on_ready);
  g_signal_connect(app_.get(), "activate", G_CALLBACK(&GtkShell::on_activate), this);
  // The command line is recorded by the start-up, never interpreted: GTK gets none of it.
  int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
  return exit_status_ != 0 ? exit_status_ : status;
}

void GtkShell::quit(int status) {
  exit_status_ = status;
  g_application_quit(G_APPLICATION(app_.get()));
}

void GtkShell::on_activate(GApplication*, gpointer self) {
  auto* shell = static_cast<GtkShell*>(self);
  // A later activation is another start of the program handing over: its window comes forward.
  if (std::exchange(shell->ready_, true)) {
    for (const auto& window : shell->windows_) gtk_window_present(window->window());
    return;
  }
  // Keep the loop alive while windows are being created, then let the last window end it.
  g_application_hold(G_APPLICATION(shell->app_.get()));
  host::guard("the ready notification failed", shell->on_ready_);
  g_application_release(G_APPLICATION(shell->app_.get()));
}

Result<void> GtkShell::create_window(const config::WindowDefinition& definition,
                                     const host::WebViewSetup& setup) {
  WebKitNetworkSession* session = sessions_.session_for(definition, setup.options);
  const PermissionAnswers answers(permission_answers_file(data_folders_for(definition).data));
  // The web context serves every window; this program's windows share one profile, whose kept
  // notification answers each new web process gets.
  if (!std::exchange(notification_answers_shared_, true)) {
    share_notification_answers(web_context_.get(), answers, application_origin(definition));
  }
  // The page loads before the window is built: the load starts the engine's web process, whose
  // start is most of the time to the first page, and the window is made while it starts.
  auto webview = std::make_shared<WebKitHostWebView>(
      WebViewEnvironment{web_context_.get(), schemes_}, session, answers, definition, setup,
      [this, label = definition.label] {
        main_thread_.post([this, label] { drop_webview(label); });
      });
  webview->attach();
  webview->load(setup.start_url);
  auto window = std::make_unique<GtkHostWindow>(app_.get(), definition, setup.on_window_event);
  connect_window_events(window->window(), WEBKIT_WEB_VIEW(webview->widget()),
                        setup.on_window_event);
  window->set_webview(webview);
  if (first_webview_.expired()) first_webview_ = webview;
  window->show(definition);
  windows_.push_back(std::move(window));
  return {};
}

void GtkShell::drop_webview(const std::string& label) {
  for (const auto& window : windows_) {
    if (window->shows(label)) window->drop_webview();
  }
}

Result<std::unique_ptr<host::Shell>> GtkPlatform::create_shell() {
  choose_rendering_path();
  if (!gtk_init_check()) return fail("failed to initialize GTK: cannot open display");
  return std::unique_ptr<host::Shell>(std::make_unique<GtkShell>());
}

}  // namespace brimlake::gtk

std::unique_ptr<brimlake::host::Platform> brimlake::host::make_platform() {
  return std::make_unique<gtk::GtkPlatform>();
}
