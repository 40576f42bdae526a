#include "assets/asset_key.hpp"

namespace brimlake::assets {

std::string asset_key(std::string_view path) {
  std::string key;
  while (true) {
    const auto end = path.find_first_of("/\\");
    const auto segment = path.substr(0, end);
    if (!segment.empty() && segment != ".") {
      key += '/';
      key += segment;
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return key.empty() ? std::string("/") : key;
}

}  // namespace brimlake::assets
