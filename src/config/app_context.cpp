#include "config/app_context.hpp"

namespace brimlake::config {

Result<AppContext> make_app_context(std::string_view remote_url) {
  auto package = compiled_in_package_info();
  if (!package) return package.error();
  auto remote = parse_remote_address(remote_url);
  if (!remote) return remote.error();
  return AppContext{compiled_in_identity(),
                    std::move(*package),
                    {main_window_definition(std::move(*remote))},
                    BuildSettings{},
                    BundleSettings{},
                    SecuritySettings{},
                    AppSettings{},
                    std::nullopt,
                    &bridge::compiled_in_assets(),
                    acl::make_compiled_in_authority()};
}

Result<AppContext> make_compiled_in_context() { return make_app_context(BRIMLAKE_REMOTE_URL); }

}  // namespace brimlake::config
