#pragma once
// The process's explicit AppUserModelID: the taskbar groups the running window with the
// Start-menu shortcut that carries the same id, and the system attributes the page's
// notifications to the program rather than to no app.

namespace brimlake::win32 {

// Sets the application identifier as the id; call before the process makes any window, since the
// shell reads it when a window appears. False where the system refused it or lacks the call
// (before Windows 7).
bool set_app_user_model_id();

}  // namespace brimlake::win32
