#include "acl/command_key.hpp"

namespace brimlake::acl {

namespace {
constexpr std::string_view kModulePrefix = "plugin:";
}  // namespace

CommandKey split_command_key(std::string_view key) {
  if (!key.starts_with(kModulePrefix)) return {false, {}, key};
  std::string_view rest = key.substr(kModulePrefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return {true, rest, {}};
  std::string_view command = rest.substr(bar + 1);
  return {true, rest.substr(0, bar), command.substr(0, command.find('|'))};
}

std::string make_command_key(std::string_view module, std::string_view command) {
  std::string key;
  key.reserve(kModulePrefix.size() + module.size() + 1 + command.size());
  key.append(kModulePrefix).append(module).append(1, '|').append(command);
  return key;
}

}  // namespace brimlake::acl
