#pragma once
// The installer's web view runtime step ("download bootstrapper, silent"): nothing to do when the
// program would find a WebView2 runtime (the program's own search, webview2_runtime.hpp);
// otherwise Microsoft's bootstrapper is downloaded, its signature checked, and run silently.

#include <string>
#include <vector>

#include "installer/download_address_win32.hpp"

namespace brimlake::installer {

// Where the bootstrapper comes from: bootstrapper_source_*_win32.cpp, one per helper program.
struct BootstrapperSource {
  std::wstring url;
  PlainHttp plain_http = PlainHttp::Refused;
};
BootstrapperSource bootstrapper_source();

struct SetupReport {
  bool ok = false;                 // a runtime is there, or the bootstrapper installed one
  std::vector<std::string> lines;  // what happened, for the log; the last one sums it up
};

SetupReport ensure_webview2_runtime(const BootstrapperSource& source);

}  // namespace brimlake::installer
