#pragma once
// Build, packaging and security settings carried by the application context. They are data
// only: most are at their neutral values, and installers made from them lie outside the program.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace brimlake::config {

struct BuildSettings {
  // Folder whose files became the embedded asset table, relative to the configuration folder.
  std::string_view frontend_dist = "../dist";
};

struct FixedRuntime {
  std::string path;
};
struct DownloadBootstrapper {
  bool silent = true;
};
using WebViewInstallMode = std::variant<DownloadBootstrapper, FixedRuntime>;

struct DiskImageLayout {
  double window_width = 660;
  double window_height = 400;
  double app_x = 180;
  double app_y = 170;
  double applications_link_x = 480;
  double applications_link_y = 170;
};

struct BundleSettings {
  std::array<std::string_view, 4> icons = {"icons/32x32.png", "icons/128x128.png",
                                           "icons/128x128@2x.png", "icons/icon.ico"};
  WebViewInstallMode webview_install_mode = DownloadBootstrapper{true};
  std::string_view minimum_macos_version = "10.13";
  DiskImageLayout disk_image;
  std::string_view minimum_ios_version = "15.0";
  std::uint32_t minimum_android_sdk = 24;
};

enum class IsolationPattern { Brownfield };

struct SecuritySettings {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> dev_content_security_policy;
  bool freeze_prototype = false;
  IsolationPattern pattern = IsolationPattern::Brownfield;
  // No capabilities, no extra response headers, no local-file protocol: nothing to carry.
};

struct AppSettings {
  bool tray_icon = false;
  bool global_bridge_object = false;
};

}  // namespace brimlake::config
