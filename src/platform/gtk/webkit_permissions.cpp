#include "platform/gtk/webkit_permissions.hpp"

#include <algorithm>
#include <array>

#include "host/entry_guard.hpp"

namespace brimlake::gtk {

namespace {

constexpr std::string_view kFailure = "a permission request failed";

using SecurityOriginHandle =
    GLibHandle<WebKitSecurityOrigin, &webkit_security_origin_ref, &webkit_security_origin_unref>;
using OriginListHandle = FreeHandle<GList, &g_list_free>;

// "scheme://host[:port]" of a page, or nothing for one without an origin of its own (about:blank,
// data:), which is never asked for: its answer could not be kept or shown truthfully.
std::optional<std::string> origin_of(const std::string& uri) {
  if (uri.empty()) return std::nullopt;
  const auto origin = SecurityOriginHandle::adopt(webkit_security_origin_new_for_uri(uri.c_str()));
  const TextHandle text(origin ? webkit_security_origin_to_string(origin.get()) : nullptr);
  if (!text || std::string_view(text.get()).empty()) return std::nullopt;
  return std::string(text.get());
}

std::optional<PermissionAsk> ask_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
    return PermissionAsk{{"notifications"}, "show notifications"};
  }
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
    return PermissionAsk{{"geolocation"}, "know your location"};
  }
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
    return PermissionAsk{{"clipboard"}, "read your clipboard"};
  }
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return std::nullopt;
  auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
  if (webkit_user_media_permission_is_for_display_device(media)) {
    return PermissionAsk{{"screen"}, "share your screen", false};
  }
  const bool audio = webkit_user_media_permission_is_for_audio_device(media);
  const bool video = webkit_user_media_permission_is_for_video_device(media);
  if (audio && video) {
    return PermissionAsk{{"camera", "microphone"}, "use your camera and microphone"};
  }
  if (video) return PermissionAsk{{"camera"}, "use your camera"};
  if (audio) return PermissionAsk{{"microphone"}, "use your microphone"};
  return std::nullopt;
}

void settle(GObject* request, PermissionAnswer answer) {
  auto* permission = WEBKIT_PERMISSION_REQUEST(request);
  if (answer == PermissionAnswer::Allow) {
    webkit_permission_request_allow(permission);
  } else {
    webkit_permission_request_deny(permission);
  }
}

// The Permissions API's names for the kinds it can ask about.
constexpr std::array<std::string_view, 4> kQueriedKinds = {"notifications", "geolocation", "camera",
                                                           "microphone"};

// Origins as WebKit takes them: `owners` holds the references, `list` only points at them.
struct OriginList {
  std::vector<SecurityOriginHandle> owners;
  OriginListHandle list;
};

OriginList security_origins(const std::vector<std::string>& origins) {
  OriginList result;
  GList* cells = nullptr;
  for (const auto& origin : origins) {
    result.owners.push_back(
        SecurityOriginHandle::adopt(webkit_security_origin_new_for_uri(origin.c_str())));
    cells = g_list_prepend(cells, result.owners.back().get());
  }
  result.list = OriginListHandle(cells);
  return result;
}

void on_initialize_notification_permissions(WebKitWebContext* context, gpointer data) {
  host::guard(kFailure, [&] {
    const auto& answers = *static_cast<const PermissionAnswers*>(data);
    const OriginList allowed =
        security_origins(answers.origins("notifications", PermissionAnswer::Allow));
    const OriginList blocked =
        security_origins(answers.origins("notifications", PermissionAnswer::Block));
    webkit_web_context_initialize_notification_permissions(context, allowed.list.get(),
                                                           blocked.list.get());
  });
}

}  // namespace

std::optional<PermissionAnswer> known_answer(const PermissionAnswers& answers,
                                             const std::string& origin, const PermissionAsk& ask) {
  if (!ask.kept) return std::nullopt;
  bool all_allowed = true;
  for (const auto kind : ask.kinds) {
    const auto answer = answers.find(origin, kind);
    if (answer == PermissionAnswer::Block) return PermissionAnswer::Block;
    all_allowed = all_allowed && answer == PermissionAnswer::Allow;
  }
  return all_allowed ? std::optional(PermissionAnswer::Allow) : std::nullopt;
}

std::string permission_answers_file(const std::optional<std::string>& data_folder) {
  if (!data_folder) return {};
  const TextHandle path(g_build_filename(data_folder->c_str(), "permissions.ini", nullptr));
  return path.get();
}

void share_notification_answers(WebKitWebContext* context, PermissionAnswers answers) {
  g_signal_connect_data(
      context, "initialize-notification-permissions",
      G_CALLBACK(&on_initialize_notification_permissions),
      to_user_data(std::make_unique<PermissionAnswers>(std::move(answers))),
      [](gpointer data, GClosure*) { destroy_user_data<PermissionAnswers>(data); },
      G_CONNECT_DEFAULT);
}

PermissionPrompts::PermissionPrompts(WebKitWebView* view, const CommittedPage& page,
                                     PermissionAnswers answers)
    : view_(view), page_(page), answers_(std::move(answers)) {
  g_signal_connect(view, "permission-request", G_CALLBACK(&PermissionPrompts::on_request), this);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(&PermissionPrompts::on_query), this);
  g_signal_connect(view, "load-changed", G_CALLBACK(&PermissionPrompts::on_load_changed), this);
}

PermissionPrompts::~PermissionPrompts() {
  g_signal_handlers_disconnect_by_data(view_, this);
  dialog_.reset();
  drop_waiting();
}

gboolean PermissionPrompts::on_request(WebKitWebView*, WebKitPermissionRequest* request,
                                       gpointer self) {
  return host::guard(
      kFailure,
      [&] { return static_cast<PermissionPrompts*>(self)->handle(request) ? TRUE : FALSE; }, FALSE);
}

bool PermissionPrompts::handle(WebKitPermissionRequest* request) {
  const auto origin = origin_of(page_.uri());
  auto ask = ask_of(request);
  // The engine's own default for the rest (device names, pointer lock, media keys, storage access).
  if (!ask) return false;
  if (!origin) {
    settle(G_OBJECT(request), PermissionAnswer::Block);
    return true;
  }
  waiting_.push_back({ObjectHandle<GObject>::share(G_OBJECT(request)), *origin, *ask});
  ask_next();
  return true;
}

void PermissionPrompts::ask_next() {
  while (!dialog_ && !waiting_.empty()) {
    const Waiting& next = waiting_.front();
    if (const auto answer = known_answer(answers_, next.origin, next.ask)) {
      settle(next.request.get(), *answer);
      waiting_.pop_front();
      continue;
    }
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view_));
    const std::string question =
        "Allow " + next.origin + " to " + std::string(next.ask.action) + "?";
    dialog_ = std::make_unique<PermissionDialog>(
        GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr, question, next.ask.kept,
        [this](std::optional<PermissionAnswer> answer) { answered(answer); });
  }
}

void PermissionPrompts::answered(std::optional<PermissionAnswer> answer) {
  Waiting asked = std::move(waiting_.front());
  waiting_.pop_front();
  dialog_.reset();
  // A dismissed question refuses this once and is asked again next time.
  settle(asked.request.get(), answer.value_or(PermissionAnswer::Block));
  if (answer && asked.ask.kept) {
    for (const auto kind : asked.ask.kinds) {
      const auto kept = answers_.remember(asked.origin, kind, *answer);
      if (!kept.ok()) g_warning("%s", kept.error().message.c_str());
    }
  }
  ask_next();
}

void PermissionPrompts::drop_waiting() {
  for (const auto& waiting : waiting_) settle(waiting.request.get(), PermissionAnswer::Block);
  waiting_.clear();
}

void PermissionPrompts::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  host::guard(kFailure, [&] {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* prompts = static_cast<PermissionPrompts*>(self);
    prompts->dialog_.reset();
    prompts->drop_waiting();
  });
}

gboolean PermissionPrompts::on_query(WebKitWebView*, WebKitPermissionStateQuery* query,
                                     gpointer self) {
  return host::guard(
      kFailure,
      [&]() -> gboolean {
        const std::string_view name = webkit_permission_state_query_get_name(query);
        if (std::find(kQueriedKinds.begin(), kQueriedKinds.end(), name) == kQueriedKinds.end()) {
          return FALSE;  // the engine answers "prompt"
        }
        const TextHandle origin(webkit_security_origin_to_string(
            webkit_permission_state_query_get_security_origin(query)));
        const auto answer =
            origin ? static_cast<PermissionPrompts*>(self)->answers_.find(origin.get(), name)
                   : std::nullopt;
        webkit_permission_state_query_finish(query, !answer ? WEBKIT_PERMISSION_STATE_PROMPT
                                                    : answer == PermissionAnswer::Allow
                                                        ? WEBKIT_PERMISSION_STATE_GRANTED
                                                        : WEBKIT_PERMISSION_STATE_DENIED);
        return TRUE;
      },
      FALSE);
}

}  // namespace brimlake::gtk
