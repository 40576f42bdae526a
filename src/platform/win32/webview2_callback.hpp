#pragma once
// A WebView2 completed handler or event handler (IUnknown plus one Invoke) around a C++
// function. The runtime holds its own references; the object deletes itself with the last one.
// Nothing may unwind into the runtime: an exception from the function becomes E_FAIL.

#include <atomic>
#include <functional>
#include <utility>

#include "platform/win32/com_ptr.hpp"

namespace brimlake::win32 {

template <class Interface, class... Args>
class WebView2Callback final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // The new handler, with the one reference the caller owns.
  static ComPtr<Interface> make(Function function) {
    return ComPtr<Interface>::adopt(new WebView2Callback(std::move(function)));
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, Interface::kIid)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    try {
      return function_(args...);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  explicit WebView2Callback(Function function) : function_(std::move(function)) {}
  ~WebView2Callback() = default;

  std::atomic<ULONG> references_{1};
  Function function_;
};

}  // namespace brimlake::win32
