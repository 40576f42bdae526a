#pragma once
// The arguments of the web view events the host handles, as the runtime passes them: each records
// what the host writes to it, in order ("put_Handled TRUE").

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/webview2_com.hpp"
#include "stack_com_object.hpp"
#include "util/text_win32.hpp"

namespace brimlake::win32 {

using namespace webview2;

inline const char* flag(BOOL value) { return value ? "TRUE" : "FALSE"; }

class FakeNavigationStartingArgs final
    : public StackComObject<ICoreWebView2NavigationStartingEventArgs> {
 public:
  explicit FakeNavigationStartingArgs(const std::string& uri) : uri_(to_utf16(uri)) {}

  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override {
    const std::size_t bytes = (uri_.size() + 1) * sizeof(wchar_t);
    *uri = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (*uri == nullptr) return E_OUTOFMEMORY;
    std::copy(uri_.c_str(), uri_.c_str() + uri_.size() + 1, *uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    written.push_back(std::string("put_Cancel ") + flag(cancel));
    return S_OK;
  }
  BRIMLAKE_NOT_CALLED(get_IsUserInitiated, BOOL*)
  BRIMLAKE_NOT_CALLED(get_IsRedirected, BOOL*)
  BRIMLAKE_NOT_CALLED(get_RequestHeaders, ICoreWebView2HttpRequestHeaders**)
  BRIMLAKE_NOT_CALLED(get_Cancel, BOOL*)
  BRIMLAKE_NOT_CALLED(get_NavigationId, UINT64*)

  std::vector<std::string> written;

 private:
  std::wstring uri_;
};

class FakeNewWindowRequestedArgs final
    : public StackComObject<ICoreWebView2NewWindowRequestedEventArgs> {
 public:
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override {
    written.emplace_back("put_NewWindow");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    written.push_back(std::string("put_Handled ") + flag(handled));
    return S_OK;
  }
  BRIMLAKE_NOT_CALLED(get_Uri, LPWSTR*)
  BRIMLAKE_NOT_CALLED(get_NewWindow, ICoreWebView2**)
  BRIMLAKE_NOT_CALLED(get_Handled, BOOL*)
  BRIMLAKE_NOT_CALLED(get_IsUserInitiated, BOOL*)
  BRIMLAKE_NOT_CALLED(GetDeferral, ICoreWebView2Deferral**)
  BRIMLAKE_NOT_CALLED(get_WindowFeatures, ICoreWebView2WindowFeatures**)

  std::vector<std::string> written;
};

class FakeDownloadStartingArgs final
    : public StackComObject<ICoreWebView2DownloadStartingEventArgs> {
 public:
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    written.push_back(std::string("put_Cancel ") + flag(cancel));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override {
    written.push_back("put_ResultFilePath " + to_utf8(path));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    written.push_back(std::string("put_Handled ") + flag(handled));
    return S_OK;
  }
  BRIMLAKE_NOT_CALLED(get_DownloadOperation, ICoreWebView2DownloadOperation**)
  BRIMLAKE_NOT_CALLED(get_Cancel, BOOL*)
  BRIMLAKE_NOT_CALLED(get_ResultFilePath, LPWSTR*)
  BRIMLAKE_NOT_CALLED(get_Handled, BOOL*)
  BRIMLAKE_NOT_CALLED(GetDeferral, ICoreWebView2Deferral**)

  std::vector<std::string> written;
};

// WindowCloseRequested carries a bare IUnknown.
class FakeWindowCloseRequestedArgs final : public StackComObject<IUnknown> {};

}  // namespace brimlake::win32
