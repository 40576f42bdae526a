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
                                     const config::WindowDefinition& definition) {
  const bool zoom = definition.zoom_hotkeys_enabled;
  for (auto [result, name] : {
           std::pair{settings.put_IsStatusBarEnabled(FALSE), "IsStatusBarEnabled"},
           std::pair{settings.put_AreDefaultContextMenusEnabled(TRUE),
                     "AreDefaultContextMenusEnabled"},
           std::pair{settings.put_IsZoomControlEnabled(to_bool(zoom)), "IsZoomControlEnabled"},
           std::pair{settings.put_AreDevToolsEnabled(FALSE), "AreDevToolsEnabled"},
           std::pair{settings.put_IsScriptEnabled(to_bool(!definition.javascript_disabled)),
                     "IsScriptEnabled"},
       }) {
    if (auto checked = check(result, name); !checked.ok()) return checked;
  }
  const auto base = ComPtr<ICoreWebView2Settings>::share(&settings);
  if (definition.user_agent) {
    if (auto later = base.query<ICoreWebView2Settings2>()) {
      auto checked =
          check(later->put_UserAgent(to_utf16(*definition.user_agent).c_str()), "UserAgent");
      if (!checked.ok()) return checked;
    }
  }
  if (auto later = base.query<ICoreWebView2Settings4>()) {
    auto checked =
        check(later->put_IsGeneralAutofillEnabled(to_bool(definition.general_autofill_enabled)),
              "IsGeneralAutofillEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = base.query<ICoreWebView2Settings5>()) {
    auto checked = check(later->put_IsPinchZoomEnabled(to_bool(zoom)), "IsPinchZoomEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = base.query<ICoreWebView2Settings6>()) {
    auto checked = check(later->put_IsSwipeNavigationEnabled(FALSE), "IsSwipeNavigationEnabled");
    if (!checked.ok()) return checked;
  }
  if (auto later = base.query<ICoreWebView2Settings9>()) {
    auto checked =
        check(later->put_IsNonClientRegionSupportEnabled(TRUE), "IsNonClientRegionSupportEnabled");
    if (!checked.ok()) return checked;
  }
  return {};
}

}  // namespace brimlake::win32
