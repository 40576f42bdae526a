#include "config/identity.hpp"

namespace brimlake::config {

Identity compiled_in_identity() {
  return Identity{std::string(kProductName), std::string(kVersionText),
                  std::string(kApplicationIdentifier)};
}

Result<PackageInfo> compiled_in_package_info() {
  return parse_semver(kVersionText).transform([](SemVer version) {
    return PackageInfo{std::string(kProductName), std::move(version), "", "", kProductName};
  });
}

}  // namespace brimlake::config
