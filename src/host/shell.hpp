#pragma once
// What a platform provides to the portable start-up and bridge: an event loop with its "ready"
// notification and exit request, the main-thread hand-off, and windows whose web views carry our
// start-up scripts, scheme handlers and message channel.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/window_definition.hpp"
#include "config/window_icon.hpp"
#include "host/main_thread.hpp"
#include "host/web_view_options.hpp"
#include "host/window_events.hpp"
#include "util/http_message.hpp"
#include "util/result.hpp"

namespace brimlake::host {

class WebView {
 public:
  virtual ~WebView() = default;
  [[nodiscard]] virtual const std::string& label() const = 0;
  [[nodiscard]] virtual const std::string& window_label() const = 0;
  // Runs a script in the current top-level document. Main thread only.
  virtual void evaluate_script(std::string script) = 0;
};

// Answers one scheme request; may be called later and from any thread, exactly once.
using HttpResponder = std::function<void(HttpResponse)>;

struct SchemeHandler {
  std::string scheme;  // e.g. "ipc"
  // The web view is empty when it no longer exists by the time the request is handled.
  std::function<void(std::weak_ptr<WebView>, HttpRequest, HttpResponder)> handle;
};

// A text the page posted to the message channel, with the page address the engine reports.
using MessageHandler =
    std::function<void(std::shared_ptr<WebView>, std::string page_url, std::string text)>;

// A window event the platform reports; the application emits it to page listeners under the
// reserved "brimlake://" prefix.
using WindowEventHandler = std::function<void(const WindowEvent& event)>;

struct WebViewSetup {
  WebViewOptions options;
  std::string start_url;  // the definition's address, local pages under the local origin
  // Run at document start, in this order, in the top-level document only: the message channel,
  // then the bridge's scripts.
  std::vector<std::string> page_scripts;
  std::vector<SchemeHandler> schemes;
  MessageHandler on_message;
  std::function<bool(std::string_view url)> allow_navigation;
  WindowEventHandler on_window_event;
  // The icon a window gets when its definition names none; may be null. Lives as long as the
  // application.
  const config::WindowIcon* window_icon = nullptr;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the event loop on the calling thread until it is asked to end; returns the exit status.
  // on_ready runs once, when the loop is running.
  virtual int run(std::function<void()> on_ready) = 0;
  // Ends the loop with this status once the current dispatch is done.
  virtual void quit(int status) = 0;
  virtual Result<void> create_window(const config::WindowDefinition& definition,
                                     const WebViewSetup& setup) = 0;
  virtual MainThread& main_thread() = 0;
};

}  // namespace brimlake::host
