#pragma once
// The texts a page receives when a command is refused or cannot be found.

#include <string>
#include <string_view>

namespace brimlake::acl {

// The gate's refusal; `command_key` is the whole command text as the page sent it.
std::string not_allowed_by_acl(std::string_view command_key);

// A module command passed the gate but no module of that name is registered.
std::string plugin_not_found(std::string_view module);

// Nobody handled the command: `name` is the command name of a module command, or the whole text
// of an application command.
std::string command_not_found(std::string_view name);

}  // namespace brimlake::acl
