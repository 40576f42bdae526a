#pragma once
// Owns one reference to a reference-counted object of a C or COM interface, so that every path
// lets go of it exactly once. `Refs` says how the type is counted: static ref(T*) and unref(T*).

#include <utility>

namespace brimlake {

template <class T, class Refs>
class RefHandle {
 public:
  RefHandle() = default;
  // Takes over a reference the caller already holds (a fresh object, "transfer full").
  static RefHandle adopt(T* object) {
    RefHandle owned;
    owned.object_ = object;
    return owned;
  }
  // Adds a reference of its own to a borrowed object ("transfer none").
  static RefHandle share(T* object) {
    if (object != nullptr) Refs::ref(object);
    return adopt(object);
  }

  RefHandle(const RefHandle& other) : RefHandle(share(other.object_)) {}
  RefHandle(RefHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  RefHandle& operator=(RefHandle other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefHandle() { reset(); }

  void reset() {
    if (object_ != nullptr) Refs::unref(std::exchange(object_, nullptr));
  }
  [[nodiscard]] T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // A new reference for a call that takes one over; this handle keeps its own.
  [[nodiscard]] T* new_reference() const { return share(object_).release(); }
  // Gives this handle's reference to a call that takes it over.
  [[nodiscard]] T* release() { return std::exchange(object_, nullptr); }
  // For an out-parameter that hands over a reference; whatever was held before goes first.
  T** out() {
    reset();
    return &object_;
  }

 private:
  T* object_ = nullptr;
};

}  // namespace brimlake
