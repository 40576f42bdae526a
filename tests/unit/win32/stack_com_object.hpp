#pragma once
// The IUnknown of a test's stand-in for a runtime object that lives on the test's stack: it keeps
// no count, and answers for `Newest` and the `Older` interfaces it extends (one chain, one
// pointer). Without `Newest::kIid` (a bare IUnknown) it answers for IUnknown alone.

#include <unknwn.h>

namespace brimlake::win32 {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class Newest, class... Older>
class StackComObject : public Newest {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    bool known = IsEqualIID(iid, IID_IUnknown) || (IsEqualIID(iid, Older::kIid) || ...);
    if constexpr (requires { Newest::kIid; }) known = known || IsEqualIID(iid, Newest::kIid);
    *out = known ? static_cast<Newest*>(this) : nullptr;
    return known ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

 protected:
  StackComObject() = default;
  ~StackComObject() = default;
};
#pragma GCC diagnostic pop

// A method of the interface that the host never calls on this stand-in.
#define BRIMLAKE_NOT_CALLED(name, ...) \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { return E_NOTIMPL; }

}  // namespace brimlake::win32
