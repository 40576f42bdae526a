// The installer's helper for the WebView2 runtime (packaging/windows/brimlake.nsi runs it):
//   brimlake-webview2-setup --log FILE
// Makes sure a WebView2 runtime is there (webview2_setup_win32.hpp), writes what happened to FILE
// (UTF-8) and its summary to the standard output, for the installer to show. Exit status 0 when
// a runtime is there afterwards, 1 when not, 2 for a wrong command line.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "installer/webview2_setup_win32.hpp"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || std::wstring(argv[1]) != L"--log") {
    std::fputs("usage: brimlake-webview2-setup --log FILE\n", stderr);
    return 2;
  }
  const auto report =
      brimlake::installer::ensure_webview2_runtime(brimlake::installer::bootstrapper_source());
  std::ofstream log(argv[2], std::ios::binary | std::ios::trunc);
  for (const auto& line : report.lines) log << line << "\r\n";
  std::fputs(report.lines.back().c_str(), stdout);
  return report.ok ? 0 : 1;
}
