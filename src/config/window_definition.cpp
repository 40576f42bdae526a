#include "config/window_definition.hpp"

#include "config/identity.hpp"

namespace brimlake::config {

WindowDefinition main_window_definition(RemoteAddress remote) {
  WindowDefinition window;
  window.label = "main";
  window.url = std::move(remote);
  window.width = 1400;
  window.height = 900;
  window.min_width = 1024;
  window.min_height = 680;
  window.title = std::string(kProductName);
  window.maximized = true;
  return window;
}

}  // namespace brimlake::config
