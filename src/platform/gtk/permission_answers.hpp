#pragma once
// The user's answers to the pages' permission requests, per origin and kind ("notifications",
// "geolocation" ...), kept in a small key file in the profile. Every call reads the file afresh,
// so windows and later runs on the same profile agree; a write replaces the file atomically. An
// automation run keeps its answers in memory only, apart from the user's.

#include <glib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gtk/glib_handles.hpp"
#include "util/result.hpp"

namespace brimlake::gtk {

enum class PermissionAnswer { Allow, Block };

using KeyFileHandle = GLibHandle<GKeyFile, &g_key_file_ref, &g_key_file_unref>;

class PermissionAnswers {
 public:
  // An empty `file` keeps nothing: every request is asked afresh.
  explicit PermissionAnswers(std::string file) : file_(std::move(file)) {}
  // Answers kept in memory, shared by the copies, gone with the last of them.
  static PermissionAnswers in_memory();

  [[nodiscard]] std::optional<PermissionAnswer> find(const std::string& origin,
                                                     std::string_view kind) const;
  Result<void> remember(const std::string& origin, std::string_view kind, PermissionAnswer answer);
  // Every origin with this answer for `kind`.
  [[nodiscard]] std::vector<std::string> origins(std::string_view kind,
                                                 PermissionAnswer answer) const;

 private:
  // The answers as they are now: the memory's own, or the file's read afresh.
  [[nodiscard]] KeyFileHandle current() const;

  std::string file_;
  KeyFileHandle memory_;  // set: the answers live here, not in a file
};

}  // namespace brimlake::gtk
