#include "platform/gtk/webkit_network_sessions.hpp"

#include <glib.h>

#include "config/identity.hpp"
#include "platform/gtk/webkit_downloads.hpp"

namespace brimlake::gtk {

namespace {

std::optional<std::string> user_folder(const char* base) {
  if (base == nullptr || *base == '\0') return std::nullopt;
  gchar* path =
      g_build_filename(base, std::string(config::kApplicationIdentifier).c_str(), nullptr);
  std::string folder = path;
  g_free(path);
  return folder;
}

WebKitNetworkSession* new_session(const DataFolders& folders, const host::WebViewOptions& options) {
  WebKitNetworkSession* session =
      webkit_network_session_new(folders.data ? folders.data->c_str() : nullptr,
                                 folders.cache ? folders.cache->c_str() : nullptr);
  // Cookies survive a restart only with a store on disk; the session's own folder holds it.
  const char* base = webkit_website_data_manager_get_base_data_directory(
      webkit_network_session_get_website_data_manager(session));
  if (base != nullptr) {
    gchar* cookies = g_build_filename(base, "cookies.sqlite", nullptr);
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session),
                                                 cookies, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookies);
  }
  webkit_network_session_set_itp_enabled(session, options.tracking_prevention);
  if (options.silent_downloads) accept_downloads_silently(session);
  return session;
}

}  // namespace

DataFolders data_folders_for(const config::WindowDefinition& definition) {
  if (definition.data_directory) {
    gchar* cache = g_build_filename(definition.data_directory->c_str(), "cache", nullptr);
    DataFolders folders{*definition.data_directory, std::string(cache)};
    g_free(cache);
    return folders;
  }
  return {user_folder(g_get_user_data_dir()), user_folder(g_get_user_cache_dir())};
}

WebKitNetworkSessions::~WebKitNetworkSessions() {
  for (auto& [folder, session] : sessions_) g_object_unref(session);
}

WebKitNetworkSession* WebKitNetworkSessions::session_for(const config::WindowDefinition& definition,
                                                         const host::WebViewOptions& options) {
  DataFolders folders = data_folders_for(definition);
  std::lock_guard guard(lock_);
  auto& session = sessions_[folders.data.value_or("")];
  if (session == nullptr) session = new_session(folders, options);
  if (options.proxy) {
    WebKitNetworkProxySettings* settings =
        webkit_network_proxy_settings_new(options.proxy->uri().c_str(), nullptr);
    webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
    webkit_network_proxy_settings_free(settings);
  }
  return session;
}

}  // namespace brimlake::gtk
