#pragma once
// The program's start-up, in its fixed order: invoke key and page scripts, the application
// context on its own thread, the host with its modules, then the event loop until the last
// window is gone. Talks to the platform only through host::Platform.

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_context.hpp"
#include "host/platform.hpp"
#include "util/named_thread.hpp"

namespace brimlake::app {

inline constexpr std::size_t kContextThreadStack = 0x800000;  // 8 MiB
inline constexpr std::string_view kContextThreadName = "brimlake-context";

struct StartupOptions {
  std::function<Result<app::AppContext>()> make_context = &app::make_compiled_in_context;
  std::ostream* errors = &std::cerr;
  ThreadSpec context_thread{kContextThreadStack, std::string(kContextThreadName)};
  // Recorded for the modules; nothing interprets them.
  std::vector<std::string> arguments;
};

// Returns the process exit status: 0 after the last window closed, 101 after a fatal failure.
int run_application(host::Platform& platform, StartupOptions options);

}  // namespace brimlake::app
