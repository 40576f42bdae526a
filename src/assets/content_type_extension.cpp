#include "assets/content_type_extension.hpp"

#include <algorithm>
#include <array>

namespace brimlake::assets {

namespace {

using namespace std::string_view_literals;

struct ExtensionType {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array kExtensions{
    ExtensionType{"bin"sv, "application/octet-stream"sv},
    ExtensionType{"css"sv, "text/css"sv},
    ExtensionType{"less"sv, "text/css"sv},
    ExtensionType{"sass"sv, "text/css"sv},
    ExtensionType{"styl"sv, "text/css"sv},
    ExtensionType{"csv"sv, "text/csv"sv},
    ExtensionType{"html"sv, "text/html"sv},
    ExtensionType{"ico"sv, "image/vnd.microsoft.icon"sv},
    ExtensionType{"js"sv, "text/javascript"sv},
    ExtensionType{"mjs"sv, "text/javascript"sv},
    ExtensionType{"json"sv, "application/json"sv},
    ExtensionType{"jsonld"sv, "application/ld+json"sv},
    ExtensionType{"mp4"sv, "video/mp4"sv},
    ExtensionType{"rtf"sv, "application/rtf"sv},
    ExtensionType{"svg"sv, "image/svg+xml"sv},
    ExtensionType{"txt"sv, "text/plain"sv},
};

}  // namespace

std::string_view content_type_for_extension(std::string_view extension) {
  const auto found = std::ranges::find(kExtensions, extension, &ExtensionType::extension);
  return found == kExtensions.end() ? "text/html"sv : found->type;
}

}  // namespace brimlake::assets
