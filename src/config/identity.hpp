#pragma once
// Who the program is: product name, version, application identifier and the package record.

#include <optional>
#include <string>
#include <string_view>

#include "config/semver.hpp"

namespace brimlake::config {

inline constexpr std::string_view kProductName = "brimlake";
inline constexpr std::string_view kVersionText = "1.0.0";
inline constexpr std::string_view kApplicationIdentifier = "dev.brimlake.desktop";

struct Identity {
  std::optional<std::string> product_name;
  std::optional<std::string> version;
  std::string identifier;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view authors;
  std::string_view description;
  std::string_view build_unit_name;
};

Identity compiled_in_identity();
// Fails only if the compiled-in version text does not parse.
Result<PackageInfo> compiled_in_package_info();

}  // namespace brimlake::config
