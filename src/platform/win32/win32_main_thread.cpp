#include "platform/win32/win32_main_thread.hpp"

#include "host/entry_guard.hpp"

namespace brimlake::win32 {

namespace {
constexpr wchar_t kClassName[] = L"BrimlakeMainThread";
constexpr UINT kRunQueued = WM_APP + 1;
}  // namespace

Win32MainThread::Win32MainThread() : owner_(std::this_thread::get_id()) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Win32MainThread::window_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            window_class.hInstance, nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32MainThread::~Win32MainThread() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void Win32MainThread::post(std::function<void()> job) {
  bool wake;
  {
    std::lock_guard guard(lock_);
    wake = jobs_.empty();  // one wake-up message serves every job queued before it runs
    jobs_.push_back(std::move(job));
  }
  if (wake) PostMessageW(window_, kRunQueued, 0, 0);
}

void Win32MainThread::run_queued() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard guard(lock_);
    ready.swap(jobs_);
  }
  // A job that throws ends the loop; the ones queued with it still run in this dispatch.
  for (auto& job : ready) host::guard(host::kMainThreadJobFailure, job);
}

LRESULT CALLBACK Win32MainThread::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  if (message == kRunQueued) {
    if (auto* self = reinterpret_cast<Win32MainThread*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
      self->run_queued();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace brimlake::win32
