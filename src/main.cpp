// brimlake: one window showing the remote brimlake application.

#include <string>
#include <vector>

#include "host/startup.hpp"
#ifdef _WIN32
#include "platform/win32/win32_shell.hpp"
#else
#include "platform/gtk/gtk_shell.hpp"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  brimlake::host::StartupOptions options;
#ifdef _WIN32
  // Windows hands the program one command line; split it by the Windows rules, in UTF-8.
  options.arguments = brimlake::win32::process_arguments();
  brimlake::win32::Win32Platform platform;
#else
  options.arguments.assign(argv, argv + argc);
  brimlake::gtk::GtkPlatform platform;
#endif
  return brimlake::host::run_application(platform, std::move(options));
}
