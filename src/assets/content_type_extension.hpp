#pragma once

#include <string_view>

namespace brimlake::assets {

// The content type served for a file extension (without its dot); unknown ones are "text/html".
std::string_view content_type_for_extension(std::string_view extension);

}  // namespace brimlake::assets
