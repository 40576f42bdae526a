#pragma once
// How a platform's web view reaches the host's own schemes.

namespace brimlake {

enum class LocalOriginForm {
  SchemeLocalhost,   // NAME://localhost (WebKitGTK registers the scheme itself)
  HttpDotLocalhost,  // http://NAME.localhost (WebView2 maps the scheme onto http)
};

}  // namespace brimlake
