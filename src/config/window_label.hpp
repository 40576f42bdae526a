#pragma once
// Window labels name a window and its web view; the permission tables and page metadata refer
// to windows by them.

#include <string_view>

#include "util/result.hpp"

namespace brimlake::config {

inline constexpr std::string_view kInvalidLabelMessage =
    "Window labels must only include alphanumeric characters, `-`, `/`, `:` and `_`.";

bool is_valid_window_label(std::string_view label);
Result<void> check_window_label(std::string_view label);

}  // namespace brimlake::config
