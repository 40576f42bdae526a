// A library that loads but has no WebView2 creation export.

#include <windows.h>

extern "C" __declspec(dllexport) int brimlake_fake_library_marker() { return 1; }
