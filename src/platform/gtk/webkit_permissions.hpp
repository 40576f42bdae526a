#pragma once
// The permission prompt WebKitGTK lacks (it refuses every request unless its embedder decides):
// a page's request for notifications, the location, the camera or microphone, the screen or the
// clipboard asks the user in a PermissionDialog naming the page's origin, and the answer is kept
// per origin in the profile and given again without asking, in this run and the next. The
// Permissions API reports the kept answers.

#include <webkit/webkit.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/committed_page.hpp"
#include "platform/gtk/glib_handles.hpp"
#include "platform/gtk/gtk_permission_dialog.hpp"
#include "platform/gtk/permission_answers.hpp"

namespace brimlake::gtk {

// What one request asks for: the kinds its answer covers (both for camera and microphone at once),
// the question's words, and whether the answer is kept (a screen is chosen anew each time).
struct PermissionAsk {
  std::vector<std::string_view> kinds;
  std::string_view action;
  bool kept = true;
};

// The answer already given for everything `ask` covers: Block if any kind was blocked, Allow if
// every kind was allowed, nothing otherwise (the user is asked).
std::optional<PermissionAnswer> known_answer(const PermissionAnswers& answers,
                                             const std::string& origin, const PermissionAsk& ask);

// The file of kept answers in a profile's data folder.
std::string permission_answers_file(const std::optional<std::string>& data_folder);

// Tells each new web process of `context` which origins may show notifications, so that a page
// sees the kept answer (Notification.permission) before it asks.
void share_notification_answers(WebKitWebContext* context, PermissionAnswers answers);

class PermissionPrompts {
 public:
  PermissionPrompts(WebKitWebView* view, const CommittedPage& page, PermissionAnswers answers);
  ~PermissionPrompts();
  PermissionPrompts(const PermissionPrompts&) = delete;
  PermissionPrompts& operator=(const PermissionPrompts&) = delete;

 private:
  struct Waiting {
    ObjectHandle<GObject> request;
    std::string origin;
    PermissionAsk ask;
  };

  static gboolean on_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
  static gboolean on_query(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  bool handle(WebKitPermissionRequest* request);
  // Settles what kept answers settle and asks about the first request left, one at a time.
  void ask_next();
  void answered(std::optional<PermissionAnswer> answer);
  // Refuses every waiting request: the page that made them is gone.
  void drop_waiting();

  WebKitWebView* view_;
  const CommittedPage& page_;
  PermissionAnswers answers_;
  std::deque<Waiting> waiting_;  // the front one is being asked while dialog_ is open
  std::unique_ptr<PermissionDialog> dialog_;
};

}  // namespace brimlake::gtk
