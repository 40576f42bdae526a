#pragma once
// What a platform library provides to the portable start-up. Each platform library defines
// make_platform(); the program links exactly one of them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/settings.hpp"
#include "config/window_icon.hpp"
#include "host/shell.hpp"
#include "util/local_origin.hpp"
#include "util/result.hpp"

namespace brimlake::host {

struct PlatformTraits {
  std::string_view os_name;         // "linux", "windows"
  std::string_view path_separator;  // "/", "\\"
  std::string_view path_delimiter;  // ":", ";"
  // Script code naming the engine's object whose postMessage reaches the host's message handler.
  std::string_view message_port;
  LocalOriginForm local_origin_form = LocalOriginForm::SchemeLocalhost;
};

class Platform {
 public:
  virtual ~Platform() = default;
  [[nodiscard]] virtual PlatformTraits traits() const = 0;
  // Acts on the bundle's web view install mode before any web view code runs; a failure is
  // fatal and its text is the whole message.
  virtual Result<void> apply_install_mode(const config::WebViewInstallMode& /*mode*/) { return {}; }
  // Creates the event loop on the calling (main) thread.
  virtual Result<std::unique_ptr<Shell>> create_shell() = 0;
  // The process arguments as the platform hands them over; nothing interprets them.
  [[nodiscard]] virtual std::vector<std::string> process_arguments(int argc, char** argv) const = 0;
  // The default window icon, read from the program's own resources while the context is built
  // (on the context thread). Nothing where the platform keeps icons elsewhere.
  virtual std::optional<config::WindowIcon> load_default_window_icon() { return std::nullopt; }
};

// The platform the program runs on; defined by the one platform library the program links.
std::unique_ptr<Platform> make_platform();

}  // namespace brimlake::host
