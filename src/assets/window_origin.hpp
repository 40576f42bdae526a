#pragma once
// Origins as the local asset handler states them in Access-Control-Allow-Origin.

#include <string>
#include <string_view>

#include "util/local_origin.hpp"

namespace brimlake::assets {

using brimlake::LocalOriginForm;

// The origin of the page a web view is created with, fixed for that web view's lifetime: "null"
// for a data: address (and for anything that is not a URL), scheme://host[:port] for http and
// https (a default port is left out, as browsers do), and the local origin of the scheme for any
// other scheme.
std::string window_origin(std::string_view webview_url, LocalOriginForm form);

}  // namespace brimlake::assets
