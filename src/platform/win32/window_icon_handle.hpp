#pragma once
// Turns the context's RGBA window icon into an icon handle the window can show.

#include <windows.h>

#include "config/window_icon.hpp"

namespace brimlake::win32 {

// The caller owns the handle (DestroyIcon). Null when the system cannot make the icon.
HICON make_icon_handle(const config::WindowIcon& icon);

}  // namespace brimlake::win32
