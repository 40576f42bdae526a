#pragma once
// Owners for what GLib, GTK and WebKit hand out, so that every path lets go of it exactly once:
// reference-counted objects (RefHandle, ObjectHandle), values freed by one call (FreeHandle), and
// our own C++ objects lent to GLib as callback data (to_user_data / user_data_owner).

#include <gio/gio.h>
#include <glib-object.h>

#include <memory>
#include <utility>

namespace brimlake::gtk {

// Holds one reference. `Ref` and `Unref` are the type's own reference calls.
template <class T, auto Ref, auto Unref>
class RefHandle {
 public:
  RefHandle() = default;
  // Takes over a reference the caller already holds ("transfer full").
  static RefHandle adopt(T* object) {
    RefHandle owned;
    owned.object_ = object;
    return owned;
  }
  // Adds a reference of its own to a borrowed object ("transfer none").
  static RefHandle share(T* object) {
    return adopt(object != nullptr ? static_cast<T*>(Ref(object)) : nullptr);
  }

  RefHandle(const RefHandle& other) : RefHandle(share(other.object_)) {}
  RefHandle(RefHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  RefHandle& operator=(RefHandle other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefHandle() { reset(); }

  void reset() {
    if (object_ != nullptr) Unref(std::exchange(object_, nullptr));
  }
  [[nodiscard]] T* get() const { return object_; }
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

template <class T>
using ObjectHandle = RefHandle<T, &g_object_ref, &g_object_unref>;
using VariantHandle = RefHandle<GVariant, &g_variant_ref, &g_variant_unref>;
using BytesHandle = RefHandle<GBytes, &g_bytes_ref, &g_bytes_unref>;

// Takes a new widget's floating reference, which belongs to no one yet.
template <class T>
ObjectHandle<T> sink_floating(T* object) {
  return ObjectHandle<T>::adopt(static_cast<T*>(g_object_ref_sink(object)));
}

// Owns a value that one call frees: text from g_free, a GError, a list's cells.
template <class T, auto Free>
class FreeHandle {
 public:
  FreeHandle() = default;
  explicit FreeHandle(T* value) : value_(value) {}
  FreeHandle(FreeHandle&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}
  FreeHandle& operator=(FreeHandle other) noexcept {
    std::swap(value_, other.value_);
    return *this;
  }
  FreeHandle(const FreeHandle&) = delete;
  ~FreeHandle() {
    if (value_ != nullptr) Free(value_);
  }

  [[nodiscard]] T* get() const { return value_; }
  T* operator->() const { return value_; }
  explicit operator bool() const { return value_ != nullptr; }
  // For an out-parameter; whatever was held before is freed first.
  T** out() {
    *this = FreeHandle();
    return &value_;
  }

 private:
  T* value_ = nullptr;
};

using ErrorHandle = FreeHandle<GError, &g_error_free>;
using TextHandle = FreeHandle<char, &g_free>;
using SListHandle = FreeHandle<GSList, &g_slist_free>;  // the cells only, not what they point to

// Hands an object of ours to GLib as callback data; GLib's destroy notify, or the callback that
// ends its use, gives it back with user_data_owner().
template <class T>
gpointer to_user_data(std::unique_ptr<T> owner) {
  return owner.release();
}
template <class T>
std::unique_ptr<T> user_data_owner(gpointer data) {
  return std::unique_ptr<T>(static_cast<T*>(data));
}
// A GDestroyNotify for callback data made by to_user_data<T>.
template <class T>
void destroy_user_data(gpointer data) {
  const std::unique_ptr<T> owner = user_data_owner<T>(data);
}

}  // namespace brimlake::gtk
