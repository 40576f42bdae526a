#include "platform/win32/win32_window.hpp"

#include <cmath>
#include <utility>

#include "host/entry_guard.hpp"
#include "platform/win32/dpi_awareness.hpp"
#include "platform/win32/window_icon_handle.hpp"
#include "util/text_win32.hpp"

namespace brimlake::win32 {

namespace {

constexpr wchar_t kClassName[] = L"BrimlakeWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

ATOM register_window_class(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class);
  }();
  return atom;
}

// The outer size of a window whose client area is `width` x `height` logical pixels at `dpi`.
SIZE outer_size(double width, double height, UINT dpi) {
  RECT rect{0, 0, static_cast<LONG>(std::lround(width * dpi / 96.0)),
            static_cast<LONG>(std::lround(height * dpi / 96.0))};
  AdjustWindowRectEx(&rect, kStyle, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

Win32HostWindow::Win32HostWindow(const config::WindowDefinition& definition,
                                 host::WindowEventHandler on_event,
                                 std::function<void()> on_destroyed)
    : chosen_theme_(definition.theme),
      min_width_(definition.min_width),
      min_height_(definition.min_height),
      max_width_(definition.max_width),
      max_height_(definition.max_height),
      on_event_(std::move(on_event)),
      on_destroyed_(std::move(on_destroyed)) {}

Result<std::unique_ptr<Win32HostWindow>> Win32HostWindow::create(
    const config::WindowDefinition& definition, const config::WindowIcon* icon,
    host::WindowEventHandler on_event, std::function<void()> on_destroyed) {
  if (register_window_class(&Win32HostWindow::window_procedure) == 0) {
    return fail("failed to register the window class: " + win32_error_text(GetLastError()));
  }
  std::unique_ptr<Win32HostWindow> window(
      new Win32HostWindow(definition, std::move(on_event), std::move(on_destroyed)));
  // Created hidden: it is shown only once its web view exists, so a failure leaves nothing on
  // screen.
  HWND handle = CreateWindowExW(0, kClassName, to_utf16(definition.title).c_str(), kStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                nullptr, GetModuleHandleW(nullptr), window.get());
  if (handle == nullptr) {
    return fail("failed to create the window: " + win32_error_text(GetLastError()));
  }
  // The restored size is in logical pixels; the window's DPI is known only now.
  const SIZE size = outer_size(definition.width, definition.height, window_dpi(handle));
  SetWindowPos(handle, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (icon != nullptr) {
    window->icon_ = make_icon_handle(*icon);
    if (window->icon_) {
      const auto shown = reinterpret_cast<LPARAM>(window->icon_.get());
      SendMessageW(handle, WM_SETICON, ICON_BIG, shown);
      SendMessageW(handle, WM_SETICON, ICON_SMALL, shown);
    }
  }
  window->update_frame_theme();
  return window;
}

Win32HostWindow::~Win32HostWindow() {
  if (window_ != nullptr) {
    on_destroyed_ = nullptr;  // the owner is going away; it needs no news of this
    DestroyWindow(window_);
  }
}

void Win32HostWindow::show(const config::WindowDefinition& definition) {
  if (!definition.visible) return;
  ShowWindow(window_, definition.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(window_);
  if (definition.focus) SetForegroundWindow(window_);
}

void Win32HostWindow::fill_min_max(MINMAXINFO& info) const {
  const UINT dpi = window_dpi(window_);
  if (min_width_ || min_height_) {
    const SIZE min = outer_size(min_width_.value_or(0), min_height_.value_or(0), dpi);
    if (min_width_) info.ptMinTrackSize.x = min.cx;
    if (min_height_) info.ptMinTrackSize.y = min.cy;
  }
  if (max_width_ || max_height_) {
    const SIZE max = outer_size(max_width_.value_or(0), max_height_.value_or(0), dpi);
    if (max_width_) info.ptMaxTrackSize.x = max.cx;
    if (max_height_) info.ptMaxTrackSize.y = max.cy;
  }
}

void Win32HostWindow::update_frame_theme() {
  const FrameTheme theme = decide_frame_theme(read_frame_theme_inputs(chosen_theme_));
  apply_frame_theme(window_, theme);
  const bool changed = frame_theme_.has_value() && frame_theme_->mode != theme.mode;
  frame_theme_ = theme;
  if (changed && on_event_) {
    on_event_(host::WindowEvent::theme_changed(theme.mode == FrameMode::Dark));
  }
}

LRESULT Win32HostWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETMINMAXINFO:
      fill_min_max(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_DPICHANGED: {
      // Windows suggests where the window goes at the new DPI; take it as it is.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MOVE:
      if (on_move_) on_move_();
      break;
    case WM_SETTINGCHANGE:
      update_frame_theme();
      break;
    case WM_SIZE:
      if (on_resize_) {
        RECT client{};
        GetClientRect(window_, &client);
        on_resize_(client);
      }
      break;
    case WM_NCDESTROY: {
      HWND gone = std::exchange(window_, nullptr);
      if (auto destroyed = std::move(on_destroyed_)) destroyed();
      return DefWindowProcW(gone, message, wparam, lparam);
    }
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK Win32HostWindow::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                   LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<Win32HostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return host::guard(
      "a window message failed", [&] { return self->handle_message(message, wparam, lparam); },
      LRESULT{0});
}

}  // namespace brimlake::win32
