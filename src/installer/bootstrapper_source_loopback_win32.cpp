#include "installer/webview2_setup_win32.hpp"

#include <windows.h>

#include <string>

namespace brimlake::installer {

// TEST-ONLY (BRIMLAKE_TEST_LOOPBACK_BOOTSTRAPPER): the installer tests serve a stand-in of the
// bootstrapper on a loopback address of their choice, named in BRIMLAKE_TEST_BOOTSTRAPPER_URL;
// plain http is allowed to 127.0.0.1 only.
BootstrapperSource bootstrapper_source() {
  std::wstring url(1024, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"BRIMLAKE_TEST_BOOTSTRAPPER_URL", url.data(),
                                               static_cast<DWORD>(url.size()));
  url.resize(length < url.size() ? length : 0);
  return {url, PlainHttp::LoopbackAllowed};
}

}  // namespace brimlake::installer
