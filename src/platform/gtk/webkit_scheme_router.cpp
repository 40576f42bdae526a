#include "platform/gtk/webkit_scheme_router.hpp"

#include <libsoup/soup.h>

#include <utility>

#include "host/closing_responder.hpp"

namespace brimlake::gtk {

namespace {

struct SchemeRegistration {
  WebKitSchemeRouter* router;
  std::string scheme;
};

HttpRequest to_http_request(WebKitURISchemeRequest* request) {
  HttpRequest out;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  out.method = method != nullptr ? method : "GET";
  out.url = webkit_uri_scheme_request_get_uri(request);
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<HeaderList*>(data)->emplace_back(name, value);
        },
        &out.headers);
  }
  return out;
}

const char* reason_phrase(int status) {
  const char* phrase = soup_status_get_phrase(static_cast<guint>(status));
  return phrase != nullptr ? phrase : "";
}

void finish(WebKitURISchemeRequest* request, const HttpResponse& response) {
  GBytes* body = g_bytes_new(response.body.data(), response.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* out =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(response.body.size()));
  webkit_uri_scheme_response_set_status(out, static_cast<guint>(response.status),
                                        reason_phrase(response.status));
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  if (auto type = response.header("Content-Type")) {
    webkit_uri_scheme_response_set_content_type(out, std::string(*type).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(out, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, out);
  g_object_unref(out);
  g_object_unref(stream);
  g_bytes_unref(body);
}

// The load fails with no response at all: no status, headers or body reach the page.
void close_without_response(WebKitURISchemeRequest* request, const char* reason) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_CLOSED, reason);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Reads the request body to its end without blocking the main loop, then continues.
struct BodyRead {
  GInputStream* stream;
  std::string body;
  std::function<void(std::string)> done;
};

void read_next_chunk(BodyRead* read);

void on_chunk(GObject* source, GAsyncResult* result, gpointer data) {
  auto* read = static_cast<BodyRead*>(data);
  GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, nullptr);
  gsize size = chunk != nullptr ? g_bytes_get_size(chunk) : 0;
  if (size > 0) {
    read->body.append(static_cast<const char*>(g_bytes_get_data(chunk, nullptr)), size);
    g_bytes_unref(chunk);
    read_next_chunk(read);
    return;
  }
  if (chunk != nullptr) g_bytes_unref(chunk);
  g_object_unref(read->stream);
  std::unique_ptr<BodyRead> owned(read);
  owned->done(std::move(owned->body));
}

void read_next_chunk(BodyRead* read) {
  g_input_stream_read_bytes_async(read->stream, 64 * 1024, G_PRIORITY_DEFAULT, nullptr, &on_chunk,
                                  read);
}

void read_body(WebKitURISchemeRequest* request, std::function<void(std::string)> done) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) {
    done({});
    return;
  }
  read_next_chunk(new BodyRead{stream, {}, std::move(done)});
}

}  // namespace

WebKitSchemeRouter::WebKitSchemeRouter(WebKitWebContext* context, host::MainThread& main_thread)
    : context_(context), main_thread_(main_thread) {}

void WebKitSchemeRouter::attach(WebKitWebView* view, std::weak_ptr<host::WebView> owner,
                                const host::SchemeHandler& handler) {
  ensure_registered(handler.scheme);
  routes_[handler.scheme][view] = Route{std::move(owner), handler};
}

void WebKitSchemeRouter::detach(WebKitWebView* view) {
  for (auto& [scheme, views] : routes_) views.erase(view);
}

void WebKitSchemeRouter::ensure_registered(const std::string& scheme) {
  if (!registered_.insert(scheme).second) return;
  webkit_web_context_register_uri_scheme(
      context_, scheme.c_str(),
      [](WebKitURISchemeRequest* request, gpointer data) {
        auto* registration = static_cast<SchemeRegistration*>(data);
        registration->router->on_request(registration->scheme, request);
      },
      new SchemeRegistration{this, scheme},
      [](gpointer data) { delete static_cast<SchemeRegistration*>(data); });
  // Remote pages fetch from our schemes, so they must take part in CORS and count as secure
  // (an https page may not talk to an insecure scheme).
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

void WebKitSchemeRouter::on_request(const std::string& scheme, WebKitURISchemeRequest* request) {
  auto& views = routes_[scheme];
  auto route = views.find(webkit_uri_scheme_request_get_web_view(request));
  if (route == views.end()) {
    close_without_response(request, "web view is gone");
    return;
  }
  g_object_ref(request);
  HttpRequest http = to_http_request(request);
  read_body(request, [this, request, http = std::move(http), owner = route->second.owner,
                      handle = route->second.handler.handle](std::string body) mutable {
    http.body = std::move(body);
    // The responder may be answered or dropped on a worker; WebKit is told on the main thread only.
    auto responder = host::closing_responder(
        [this, request](HttpResponse response) {
          main_thread_.run_or_post([request, response = std::move(response)] {
            finish(request, response);
            g_object_unref(request);
          });
        },
        [this, request] {
          main_thread_.run_or_post([request] {
            // A call dropped on purpose (a wrong invoke key) stays unanswered, but WebKit must
            // still let go of the request, or every such call would stay in memory for good.
            close_without_response(request, "no answer");
            g_object_unref(request);
          });
        });
    handle(owner, std::move(http), std::move(responder));
  });
}

}  // namespace brimlake::gtk
