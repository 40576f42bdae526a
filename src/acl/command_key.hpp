#pragma once
// Command keys: the text a page sends to name a command. "plugin:MODULE|COMMAND" names a command
// of a host module; any other text names an application command.

#include <string>
#include <string_view>

namespace brimlake::acl {

// The bridge's channel-fetch command; the gate lets it through from every page, compared exactly.
inline constexpr std::string_view kChannelFetchCommand = "plugin:__brimlake_channel__|fetch";

struct CommandKey {
  bool is_module = false;
  std::string_view module;   // empty for an application command
  std::string_view command;  // the command name; the whole text for an application command
};

// The module is the text after "plugin:" up to the first "|" (all of it without a "|"); the
// command name runs from there to the next "|" or the end. Text after a second "|" plays no part
// in dispatch. The views point into `key`.
CommandKey split_command_key(std::string_view key);

// "plugin:" + module + "|" + command.
std::string make_command_key(std::string_view module, std::string_view command);

}  // namespace brimlake::acl
