// Stand-in of Microsoft's WebView2 bootstrapper for the installer tests: appends the arguments it
// was given, one per line, to the file named by BRIMLAKE_STAND_IN_RECORD, and ends with the
// status named by BRIMLAKE_STAND_IN_STATUS (0 when unset).

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "util/text_win32.hpp"

namespace {

std::wstring environment(const wchar_t* name) {
  wchar_t value[1024]{};
  const DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length < 1024 ? std::wstring(value, length) : std::wstring();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring record = environment(L"BRIMLAKE_STAND_IN_RECORD");
  if (record.empty()) return 3;
  FILE* file = _wfopen(record.c_str(), L"ab");
  if (file == nullptr) return 3;
  for (int i = 1; i < argc; ++i) std::fprintf(file, "%s\n", brimlake::to_utf8(argv[i]).c_str());
  std::fclose(file);
  return static_cast<int>(
      std::wcstol(environment(L"BRIMLAKE_STAND_IN_STATUS").c_str(), nullptr, 10));
}
