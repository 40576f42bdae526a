#pragma once

#include <optional>
#include <string_view>

namespace brimlake::assets {

// Recognises a body by its leading bytes: HTML and XML markup and common image, audio, video,
// archive, font, document and executable signatures. Gives nothing for anything else, plain text
// included, so that the caller falls back to the file extension.
std::optional<std::string_view> sniff_content_type(std::string_view body);

}  // namespace brimlake::assets
