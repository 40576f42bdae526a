#pragma once

#include <string_view>

namespace brimlake::assets {

// The Content-Type of a local asset answer, from the requested path (not the key that matched)
// and the body: the body's leading bytes decide first, the path's extension otherwise. Paths
// ending in ".svg" go straight to the extension, since SVG is markup the sniffer can't tell from
// other XML.
std::string_view choose_content_type(std::string_view path, std::string_view body);

}  // namespace brimlake::assets
