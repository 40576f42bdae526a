// brimlake: one window showing the remote brimlake application.

#include <string>
#include <vector>

#include "host/startup.hpp"
#include "platform/gtk/gtk_shell.hpp"

int main(int argc, char** argv) {
  brimlake::host::StartupOptions options;
  options.arguments.assign(argv, argv + argc);
  brimlake::gtk::GtkPlatform platform;
  return brimlake::host::run_application(platform, std::move(options));
}
