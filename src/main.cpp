// brimlake: one window showing the remote brimlake application.

#include "app/startup.hpp"
#include "host/platform.hpp"

int main(int argc, char** argv) {
  auto platform = brimlake::host::make_platform();
  brimlake::app::StartupOptions options;
  options.arguments = platform->process_arguments(argc, argv);
  return brimlake::app::run_application(*platform, std::move(options));
}
