#pragma once
// The application's own command handler, which receives the commands whose key names no host
// module.

#include <functional>

#include "modules/invocation.hpp"

namespace brimlake::modules {

// Answers the call through its responder (now or later) and returns true, or returns false for a
// command the application does not have.
using AppCommandHandler = std::function<bool(modules::Invocation& call)>;

// This program defines no application commands.
inline AppCommandHandler no_app_commands() {
  return [](modules::Invocation& /*call*/) { return false; };
}

}  // namespace brimlake::modules
