#include "platform/win32/webview2_browser_arguments.hpp"

#include <string_view>

#include "config/identity.hpp"
#include "host/proxy_url.hpp"

namespace brimlake::win32 {

Result<std::string> webview2_browser_arguments(const config::WindowDefinition& definition,
                                               bool automation) {
  std::string arguments;
  if (definition.additional_browser_args) {
    arguments = *definition.additional_browser_args;
  } else {
    // Edge's own out-of-process UI, PDF viewer shell and SmartScreen lookups stay off.
    arguments =
        "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
        " --autoplay-policy=no-user-gesture-required";
    if (definition.proxy_url) {
      auto proxy = host::parse_proxy_url(*definition.proxy_url);
      if (!proxy) return proxy.error();
      // Without a port the browser takes the scheme's usual one; "host:" alone would be malformed.
      arguments += " --proxy-server=" + proxy->uri();
    }
  }
  if (automation) arguments += " --remote-debugging-port=0";
  return arguments;
}

std::optional<std::filesystem::path> webview2_user_data_folder(
    const config::WindowDefinition& definition, const KnownFolderLookup& local_app_data) {
  if (definition.data_directory) return std::filesystem::u8path(*definition.data_directory);
  std::filesystem::path root = local_app_data();
  if (root.empty()) return std::nullopt;
  return root / std::filesystem::u8path(config::kApplicationIdentifier);
}

}  // namespace brimlake::win32
