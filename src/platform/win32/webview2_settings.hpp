#pragma once
// The web view settings a window's definition calls for, applied right after creation.

#include "config/window_definition.hpp"
#include "platform/win32/webview2_com.hpp"
#include "util/result.hpp"

namespace brimlake::win32 {

// Status bar off, standard context menu on, zoom keys and pinch zoom as the definition says,
// developer tools off whatever the definition says, scripts on unless disabled, the definition's
// user agent if it gives one, browser accelerator keys left on, general autofill as the
// definition says, swipe navigation off, draggable app regions on. A setting the runtime's
// interfaces do not offer yet is left as it is; a refused one is an error.
Result<void> apply_webview2_settings(webview2::ICoreWebView2Settings& settings,
                                     const config::WindowDefinition& definition);

}  // namespace brimlake::win32
