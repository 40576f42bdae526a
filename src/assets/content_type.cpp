#include "assets/content_type.hpp"

#include "assets/content_type_extension.hpp"
#include "assets/content_type_sniff.hpp"

namespace brimlake::assets {

std::string_view choose_content_type(std::string_view path, std::string_view body) {
  if (!path.ends_with(".svg")) {
    if (const auto sniffed = sniff_content_type(body)) return *sniffed;
  }
  const auto dot = path.rfind('.');
  return content_type_for_extension(dot == std::string_view::npos ? path : path.substr(dot + 1));
}

}  // namespace brimlake::assets
