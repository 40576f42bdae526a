#pragma once
// Owns one reference to a COM object; `query` asks it for another of its interfaces. Works with
// any interface type that carries its identifier as `kIid` (our WebView2 declarations).

#include <unknwn.h>

#include <utility>

namespace brimlake::win32 {

template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller already holds (an out-parameter, a fresh object).
  static ComPtr adopt(Interface* object) {
    ComPtr owned;
    owned.object_ = object;
    return owned;
  }
  // Adds a reference of its own to an object borrowed from a caller.
  static ComPtr share(Interface* object) {
    if (object != nullptr) object->AddRef();
    return adopt(object);
  }
  ComPtr(const ComPtr& other) : object_(other.object_) {
    if (object_ != nullptr) object_->AddRef();
  }
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { reset(); }

  void reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  [[nodiscard]] Interface* get() const { return object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // For an out-parameter; whatever was held before is released first.
  Interface** put() {
    reset();
    return &object_;
  }

  template <class Other>
  [[nodiscard]] ComPtr<Other> query() const {
    ComPtr<Other> other;
    if (object_ != nullptr) {
      void* found = nullptr;
      if (SUCCEEDED(object_->QueryInterface(Other::kIid, &found))) {
        other = ComPtr<Other>::adopt(static_cast<Other*>(found));
      }
    }
    return other;
  }

 private:
  Interface* object_ = nullptr;
};

}  // namespace brimlake::win32
