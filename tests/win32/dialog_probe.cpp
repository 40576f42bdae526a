// Test helper run under the same Wine server as the program: waits for the program's top-level
// dialog titled as asked, prints what it shows as JSON lines, and presses its OK button on
// request.  Usage: dialog_probe TITLE TIMEOUT_MS [--press-ok]

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "util/text_win32.hpp"

namespace {

struct Found {
  std::wstring title;
  std::vector<HWND> dialogs;
};

BOOL CALLBACK collect_dialog(HWND window, LPARAM context) {
  auto& found = *reinterpret_cast<Found*>(context);
  wchar_t class_name[64]{};
  wchar_t title[256]{};
  GetClassNameW(window, class_name, 64);
  GetWindowTextW(window, title, 256);
  if (IsWindowVisible(window) && std::wstring(class_name) == L"#32770" && found.title == title) {
    found.dialogs.push_back(window);
  }
  return TRUE;
}

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

BOOL CALLBACK print_control(HWND control, LPARAM) {
  wchar_t class_name[64]{};
  GetClassNameW(control, class_name, 64);
  const auto length = SendMessageW(control, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  std::printf("{\"control\":%s,\"text\":%s}\n", json_string(brimlake::to_utf8(class_name)).c_str(),
              json_string(brimlake::to_utf8(text)).c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  Found found{argv[1], {}};
  const DWORD timeout = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
  const bool press_ok = argc > 3 && std::wstring(argv[3]) == L"--press-ok";
  const ULONGLONG deadline = GetTickCount64() + timeout;
  while (found.dialogs.empty() && GetTickCount64() < deadline) {
    Sleep(100);
    EnumWindows(&collect_dialog, reinterpret_cast<LPARAM>(&found));
  }
  std::printf("{\"dialogs\":%zu}\n", found.dialogs.size());
  if (found.dialogs.empty()) return 1;
  HWND dialog = found.dialogs.front();
  EnumChildWindows(dialog, &print_control, 0);
  std::fflush(stdout);
  if (press_ok) {
    HWND ok = GetDlgItem(dialog, IDOK);
    if (ok == nullptr) return 1;
    SendMessageW(ok, BM_CLICK, 0, 0);
  }
  return 0;
}
