#pragma once
// A WebView2 completed handler or event handler (IUnknown plus one Invoke) around a C++
// function. The runtime holds its own references; the object deletes itself with the last one.
// Nothing may unwind into the runtime: an exception from the function becomes E_FAIL.

#include <functional>
#include <utility>

#include "platform/win32/com_object.hpp"
#include "platform/win32/com_ptr.hpp"

namespace brimlake::win32 {

template <class Interface, class... Args>
class WebView2Callback final
    : public ComObject<WebView2Callback<Interface, Args...>, Interface, Interface::kIid> {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // The new handler, with the one reference the caller owns.
  static ComPtr<Interface> make(Function function) {
    return ComPtr<Interface>::adopt(new WebView2Callback(std::move(function)));
  }

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    try {
      return function_(args...);
    } catch (...) {
      return E_FAIL;
    }
  }

 private:
  friend ComObject<WebView2Callback, Interface, Interface::kIid>;
  explicit WebView2Callback(Function function) : function_(std::move(function)) {}
  ~WebView2Callback() = default;

  Function function_;
};

}  // namespace brimlake::win32
