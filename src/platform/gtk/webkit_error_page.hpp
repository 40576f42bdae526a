#pragma once
// Our own page for a main frame that failed to load: the product, the address, the reason in plain
// words and a "Try again" button. It retries by itself when the network comes back, and a reload
// (F5) retries too, since the engine reloads the address that failed, not the page shown for it.
//
// The page is loaded as the engine's alternate content for the failed address, under a base
// address of a scheme nobody serves (kErrorPageBase), so its document has an opaque origin: a
// bridge request from it carries the origin "null", which the bridge refuses before the gate. The
// engine still reports the failed, remote address as the web view's address meanwhile, so the page
// scripts, which would otherwise answer under that address, are kept out of this page
// (kErrorPagePattern in every start-up script's block list): the page has no bridge at all.
//
// WebView2 differs: it shows its own error page, with its own retry, and its own browser keys; our
// page exists only on WebKitGTK, which shows a bare line of text instead.

#include <webkit/webkit.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/gtk/glib_handles.hpp"

namespace brimlake::gtk {

inline constexpr std::string_view kErrorPageBase = "brimlake-error://localhost/";
inline constexpr const char* kErrorPagePattern = "brimlake-error://*/*";

// What a user is told about a failed load, or nothing when the failure is no failure to them: a
// load cancelled (by a new one, or by the user), refused by our navigation policy, or turned into
// a download.
struct LoadFailure {
  std::string reason;  // plain words
  std::string detail;  // the engine's own text
};
[[nodiscard]] std::optional<LoadFailure> describe_load_failure(const GError& error);

// The page for `address` that failed as `failure` says, with the product's icon as a data address.
[[nodiscard]] std::string error_page_html(std::string_view address, const LoadFailure& failure);

class ErrorPage {
 public:
  explicit ErrorPage(WebKitWebView* view);
  ~ErrorPage();
  ErrorPage(const ErrorPage&) = delete;
  ErrorPage& operator=(const ErrorPage&) = delete;

 private:
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error,
                                 gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_network_changed(GNetworkMonitor*, gboolean available, gpointer self);

  WebKitWebView* view_;
  ObjectHandle<GNetworkMonitor> monitor_;
  bool loading_page_ = false;  // our page is on its way in
  bool showing_ = false;       // our page is the committed document
};

}  // namespace brimlake::gtk
