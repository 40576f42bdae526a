#include "thread_windows.hpp"

#include <string_view>

namespace brimlake::win32 {

namespace {

struct Search {
  std::wstring_view class_name;
  std::vector<HWND> found;
};

BOOL CALLBACK visit_one(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);  // NOLINT(performance-no-int-to-ptr)
  wchar_t class_name[64] = {};
  GetClassNameW(window, class_name, 64);
  if (search.class_name == class_name) search.found.push_back(window);
  return TRUE;
}

BOOL CALLBACK visit_with_children(HWND window, LPARAM data) {
  visit_one(window, data);
  EnumChildWindows(window, &visit_one, data);
  return TRUE;
}

}  // namespace

std::vector<HWND> thread_windows_of_class(const wchar_t* class_name) {
  Search search{class_name, {}};
  EnumThreadWindows(GetCurrentThreadId(), &visit_with_children, reinterpret_cast<LPARAM>(&search));
  return std::move(search.found);
}

}  // namespace brimlake::win32
