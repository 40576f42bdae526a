#pragma once
// The user's answers to the pages' permission requests, per origin and kind ("notifications",
// "geolocation" ...), kept in a small key file in the profile. Every call reads the file afresh,
// so windows and later runs on the same profile agree; a write replaces the file atomically.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.hpp"

namespace brimlake::gtk {

enum class PermissionAnswer { Allow, Block };

class PermissionAnswers {
 public:
  // An empty `file` keeps nothing: every request is asked afresh.
  explicit PermissionAnswers(std::string file) : file_(std::move(file)) {}

  [[nodiscard]] std::optional<PermissionAnswer> find(const std::string& origin,
                                                     std::string_view kind) const;
  Result<void> remember(const std::string& origin, std::string_view kind, PermissionAnswer answer);
  // Every origin with this answer for `kind`.
  [[nodiscard]] std::vector<std::string> origins(std::string_view kind,
                                                 PermissionAnswer answer) const;

 private:
  std::string file_;
};

}  // namespace brimlake::gtk
