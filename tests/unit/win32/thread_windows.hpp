#pragma once
// The windows of the calling thread, top-level and child, found by their class.

#include <windows.h>

#include <vector>

namespace brimlake::win32 {

std::vector<HWND> thread_windows_of_class(const wchar_t* class_name);

}  // namespace brimlake::win32
