#pragma once
// How a platform's web view reaches the host's own schemes, and the origin that gives a scheme.

#include <string>
#include <string_view>

namespace brimlake {

enum class LocalOriginForm {
  SchemeLocalhost,   // NAME://localhost (WebKitGTK registers the scheme itself)
  HttpDotLocalhost,  // http://NAME.localhost (WebView2 maps the scheme onto http)
};

// The origin under which the custom scheme `scheme_name` serves its pages; the name in lower case.
std::string local_origin(std::string_view scheme_name, LocalOriginForm form);

}  // namespace brimlake
