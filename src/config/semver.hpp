#pragma once
// Semantic Versioning 2.0.0 parse of a package version.

#include <cstdint>
#include <string>
#include <string_view>

#include "util/result.hpp"

namespace brimlake::config {

struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre_release;     // dot-separated identifiers, empty when absent
  std::string build_metadata;  // dot-separated identifiers, empty when absent

  [[nodiscard]] std::string to_string() const;
  friend bool operator==(const SemVer&, const SemVer&) = default;
};

Result<SemVer> parse_semver(std::string_view text);

}  // namespace brimlake::config
