#pragma once
// The events a host reports about a window and its web view, named and shaped here once: pages hear
// them as "brimlake://" + name. Hosts make them only through the builders below, so no host spells
// a name or a payload of its own.

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brimlake::host {

enum class WindowEventKind : std::size_t {
  Resize,
  Move,
  CloseRequested,
  Destroyed,
  Blur,
  Focus,
  ScaleChange,
  DragEnter,
  DragOver,
  DragDrop,
  DragLeave,
  ThemeChanged,
  WindowCreated,
  WebviewCreated,
};

// The name of each kind, in the order of WindowEventKind.
inline constexpr std::array<std::string_view, 14> kWindowEventNames = {
    "resize",     "move",          "close-requested", "destroyed",       "blur",
    "focus",      "scale-change",  "drag-enter",      "drag-over",       "drag-drop",
    "drag-leave", "theme-changed", "window-created",  "webview-created",
};

// Where a drag is, in physical pixels from the top-left corner of the web view.
struct DragPosition {
  double x = 0;
  double y = 0;
};

class WindowEvent {
 public:
  // {width, height}: the content area, in physical pixels.
  static WindowEvent resized(int width, int height);
  // {x, y}: the window's top-left corner on the screen, in physical pixels.
  static WindowEvent moved(int x, int y);
  static WindowEvent close_requested();
  static WindowEvent destroyed();
  static WindowEvent blurred();
  static WindowEvent focused();
  static WindowEvent scale_changed(double scale_factor);  // {scaleFactor}
  // {paths, position}: the local files of the drag, none for text or links.
  static WindowEvent drag_entered(std::vector<std::string> paths, DragPosition at);
  static WindowEvent drag_moved(DragPosition at);  // {position}
  static WindowEvent dropped(std::vector<std::string> paths, DragPosition at);
  static WindowEvent drag_left();               // {}
  static WindowEvent theme_changed(bool dark);  // "dark" or "light"
  static WindowEvent window_created();
  static WindowEvent webview_created();

  [[nodiscard]] WindowEventKind kind() const { return kind_; }
  [[nodiscard]] std::string_view name() const;
  // Null for the events that carry nothing.
  [[nodiscard]] const nlohmann::json& payload() const { return payload_; }

 private:
  WindowEvent(WindowEventKind kind, nlohmann::json payload)
      : kind_(kind), payload_(std::move(payload)) {}

  WindowEventKind kind_;
  nlohmann::json payload_;
};

}  // namespace brimlake::host
