#include "config/window_label.hpp"

#include <algorithm>
#include <string>

namespace brimlake::config {

bool is_valid_window_label(std::string_view label) {
  return std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

Result<void> check_window_label(std::string_view label) {
  if (!is_valid_window_label(label)) return fail(std::string(kInvalidLabelMessage));
  return {};
}

}  // namespace brimlake::config
