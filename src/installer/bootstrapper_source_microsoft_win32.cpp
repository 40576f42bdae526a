#include "installer/webview2_setup_win32.hpp"

namespace brimlake::installer {

// Microsoft's documented link to the Evergreen bootstrapper, over https only.
BootstrapperSource bootstrapper_source() {
  return {L"https://go.microsoft.com/fwlink/p/?LinkId=2124703", PlainHttp::Refused};
}

}  // namespace brimlake::installer
