#include "platform/win32/webview2_settings.hpp"

#include "platform/win32/com_ptr.hpp"
#include "platform/win32/webview2_environment.hpp"
#include "util/text_win32.hpp"

namespace brimlake::win32 {

using namespace webview2;

namespace {

BOOL to_bool(bool value) { return value ? TRUE : FALSE; }

Result<void> check(HRESULT result, const char* setting) {
  if (SUCCEEDED(result)) return {};
  return webview_creation_error(std::string("cannot apply ") + setting + ": " +
                                hresult_text(result));
}

}  // namespace

Result<void> apply_webview2_settings(ICoreWebView2Settings& settings,
                                     const host::WebViewOptions& options) {
  for (auto [result, name] : {
           std::pair{settings.put_IsStatusBarEnabled(to_bool(options.status_bar)),
                     "IsStatusBarEnabled"},
           std::pair{
               settings.put_AreDefaultContextMenusEnabled(to_bool(options.default_context_menus)),
               "AreDefaultContextMenusEnabled"},
           std::pair{settings.put_IsZoomControlEnabled(to_bool(options.zoom)),
                     "IsZoomControlEnabled"},
           std::pair{settings.put_AreDevToolsEnabled(to_bool(options.developer_tools)),
                     "AreDevToolsEnabled"},
           std::pair{settings.put_IsScriptEnabled(to_bool(options.scripts)), "IsScriptEnabled"},
       }) {
    if (auto checked = check(result, name); !checked.ok()) return checked;
  }
  const auto base = ComPtr<ICoreWebView2Settings>::share(&settings);
  if (options.user_agent) {
    if (auto later = query<ICoreWebView2Settings2>(base)) {
      auto checked =
          check(later->put_UserAgent(to_utf16(*options.user_agent).c_str()), "UserAgent");
      if (!checked.ok()) return checked;
    }
  }
  if (auto later = query<ICoreWebView2Settings4>(base)) {
    auto checked = check(later->put_IsGeneralAutofillEnabled(to_bool(options.general_autofill)),
                         "IsGeneralAutofillEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = query<ICoreWebView2Settings5>(base)) {
    auto checked =
        check(later->put_IsPinchZoomEnabled(to_bool(options.zoom)), "IsPinchZoomEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = query<ICoreWebView2Settings6>(base)) {
    auto checked = check(later->put_IsSwipeNavigationEnabled(to_bool(options.swipe_navigation)),
                         "IsSwipeNavigationEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = query<ICoreWebView2Settings9>(base)) {
    auto checked =
        check(later->put_IsNonClientRegionSupportEnabled(TRUE), "IsNonClientRegionSupportEnabled");
    if (!checked.ok()) return checked;
  }
  return {};
}

}  // namespace brimlake::win32
