#include "config/semver.hpp"

#include <charconv>
#include <vector>

namespace brimlake::config {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}
bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return !s.empty();
}

// A numeric part: digits only, no leading zero unless it is "0", fits 64 bits.
Result<std::uint64_t> parse_number(std::string_view part, std::string_view what) {
  if (!all_digits(part)) return fail("invalid " + std::string(what) + " version number");
  if (part.size() > 1 && part.front() == '0') {
    return fail("invalid leading zero in " + std::string(what) + " version number");
  }
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (ec != std::errc() || end != part.data() + part.size()) {
    return fail("value of " + std::string(what) + " version number exceeds u64::MAX");
  }
  return value;
}

// Dot-separated identifiers; numeric pre-release identifiers must not have leading zeros.
Result<std::string> parse_identifiers(std::string_view text, bool pre_release) {
  std::string_view what = pre_release ? "pre-release" : "build metadata";
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    std::string_view ident =
        text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    if (ident.empty()) return fail("empty identifier segment in " + std::string(what));
    for (char c : ident) {
      if (!is_identifier_char(c)) return fail("unexpected character in " + std::string(what));
    }
    if (pre_release && all_digits(ident) && ident.size() > 1 && ident.front() == '0') {
      return fail("invalid leading zero in pre-release identifier");
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return std::string(text);
}

}  // namespace

std::string SemVer::to_string() const {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  if (!pre_release.empty()) text += "-" + pre_release;
  if (!build_metadata.empty()) text += "+" + build_metadata;
  return text;
}

Result<SemVer> parse_semver(std::string_view text) {
  if (text.empty()) return fail("empty string, expected a semver version");
  std::string_view rest = text;
  std::string_view build;
  if (auto plus = rest.find('+'); plus != rest.npos) {
    build = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
    if (build.empty()) return fail("empty identifier segment in build metadata");
  }
  std::string_view pre;
  if (auto dash = rest.find('-'); dash != rest.npos) {
    pre = rest.substr(dash + 1);
    rest = rest.substr(0, dash);
    if (pre.empty()) return fail("empty identifier segment in pre-release");
  }
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t dot = rest.find('.', start);
    parts.push_back(rest.substr(start, dot == rest.npos ? rest.npos : dot - start));
    if (dot == rest.npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) return fail("expected major.minor.patch version");

  SemVer version;
  static constexpr std::string_view kNames[] = {"major", "minor", "patch"};
  std::uint64_t* fields[] = {&version.major, &version.minor, &version.patch};
  for (std::size_t i = 0; i < 3; ++i) {
    auto number = parse_number(parts[i], kNames[i]);
    if (!number.ok()) return number.error();
    *fields[i] = *number;
  }
  if (!pre.empty()) {
    auto ids = parse_identifiers(pre, true);
    if (!ids.ok()) return ids.error();
    version.pre_release = std::move(*ids);
  }
  if (!build.empty()) {
    auto ids = parse_identifiers(build, false);
    if (!ids.ok()) return ids.error();
    version.build_metadata = std::move(*ids);
  }
  return version;
}

}  // namespace brimlake::config
