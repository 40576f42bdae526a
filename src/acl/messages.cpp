#include "acl/messages.hpp"

namespace brimlake::acl {

namespace {
std::string enclose(std::string_view before, std::string_view inserted, std::string_view after) {
  std::string text;
  text.reserve(before.size() + inserted.size() + after.size());
  text.append(before).append(inserted).append(after);
  return text;
}
}  // namespace

std::string not_allowed_by_acl(std::string_view command_key) {
  return enclose("Command ", command_key, " not allowed by ACL");
}

std::string plugin_not_found(std::string_view module) {
  return enclose("plugin ", module, " not found");
}

std::string command_not_found(std::string_view name) {
  return enclose("Command ", name, " not found");
}

}  // namespace brimlake::acl
