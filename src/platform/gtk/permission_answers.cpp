#include "platform/gtk/permission_answers.hpp"

#include <glib.h>

#include <filesystem>

#include "platform/gtk/glib_handles.hpp"

namespace brimlake::gtk {

namespace {

using StrvHandle = FreeHandle<char*, &g_strfreev>;

constexpr const char* kAllow = "allow";
constexpr const char* kBlock = "block";

// One group per kind, one key per origin. A missing or unreadable file holds no answers: the
// user is asked again, which is what a damaged file should lead to.
KeyFileHandle read(const std::string& file) {
  auto keys = KeyFileHandle::adopt(g_key_file_new());
  if (!file.empty()) g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr);
  return keys;
}

// An origin as a key: brackets (IPv6 hosts) and "=" may not appear in one.
std::string key_for(const std::string& origin) {
  const TextHandle escaped(g_uri_escape_string(origin.c_str(), ":/", FALSE));
  return escaped.get();
}

std::optional<PermissionAnswer> answer_in(GKeyFile* keys, const char* kind, const char* key) {
  const TextHandle value(g_key_file_get_string(keys, kind, key, nullptr));
  if (!value) return std::nullopt;
  const std::string_view text = value.get();
  if (text == kAllow) return PermissionAnswer::Allow;
  if (text == kBlock) return PermissionAnswer::Block;
  return std::nullopt;
}

}  // namespace

PermissionAnswers PermissionAnswers::in_memory() {
  PermissionAnswers answers("");
  answers.memory_ = KeyFileHandle::adopt(g_key_file_new());
  return answers;
}

KeyFileHandle PermissionAnswers::current() const { return memory_ ? memory_ : read(file_); }

std::optional<PermissionAnswer> PermissionAnswers::find(const std::string& origin,
                                                        std::string_view kind) const {
  const KeyFileHandle keys = current();
  return answer_in(keys.get(), std::string(kind).c_str(), key_for(origin).c_str());
}

Result<void> PermissionAnswers::remember(const std::string& origin, std::string_view kind,
                                         PermissionAnswer answer) {
  if (file_.empty() && !memory_) return {};
  const KeyFileHandle keys = current();
  g_key_file_set_string(keys.get(), std::string(kind).c_str(), key_for(origin).c_str(),
                        answer == PermissionAnswer::Allow ? kAllow : kBlock);
  if (memory_) return {};
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ignored);
  // Written to a temporary file and renamed over the old one, so a crash never leaves half a file.
  ErrorHandle error;
  if (!g_key_file_save_to_file(keys.get(), file_.c_str(), error.out())) {
    return Error{std::string("saving the permission answers failed: ") + error->message};
  }
  return {};
}

std::vector<std::string> PermissionAnswers::origins(std::string_view kind,
                                                    PermissionAnswer answer) const {
  const KeyFileHandle keys = current();
  const std::string group(kind);
  std::vector<std::string> found;
  const StrvHandle names(g_key_file_get_keys(keys.get(), group.c_str(), nullptr, nullptr));
  for (char** key = names.get(); key != nullptr && *key != nullptr; ++key) {
    if (answer_in(keys.get(), group.c_str(), *key) != answer) continue;
    const TextHandle origin(g_uri_unescape_string(*key, nullptr));
    if (origin) found.emplace_back(origin.get());
  }
  return found;
}

}  // namespace brimlake::gtk
