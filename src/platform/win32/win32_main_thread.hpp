#pragma once
// Hands work to the message loop of the thread that created it, through a message-only window:
// unlike thread messages, window messages are not lost while a modal loop (a dialog, a resize)
// runs.

#include <windows.h>

#include <deque>
#include <mutex>
#include <thread>

#include "host/main_thread.hpp"

namespace brimlake::win32 {

class Win32MainThread final : public host::MainThread {
 public:
  Win32MainThread();
  ~Win32MainThread() override;
  Win32MainThread(const Win32MainThread&) = delete;
  Win32MainThread& operator=(const Win32MainThread&) = delete;

  [[nodiscard]] bool is_current() const override { return std::this_thread::get_id() == owner_; }
  void post(std::function<void()> job) override;

 private:
  static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM, LPARAM);
  void run_queued();

  std::thread::id owner_;
  HWND window_ = nullptr;
  std::mutex lock_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace brimlake::win32
