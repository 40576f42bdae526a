#include "host/window_events.hpp"

namespace brimlake::host {

namespace {

nlohmann::json position(DragPosition at) { return {{"x", at.x}, {"y", at.y}}; }

}  // namespace

WindowEvent WindowEvent::resized(int width, int height) {
  return {WindowEventKind::Resize, {{"width", width}, {"height", height}}};
}

WindowEvent WindowEvent::moved(int x, int y) {
  return {WindowEventKind::Move, {{"x", x}, {"y", y}}};
}

WindowEvent WindowEvent::close_requested() { return {WindowEventKind::CloseRequested, nullptr}; }

WindowEvent WindowEvent::destroyed() { return {WindowEventKind::Destroyed, nullptr}; }

WindowEvent WindowEvent::blurred() { return {WindowEventKind::Blur, nullptr}; }

WindowEvent WindowEvent::focused() { return {WindowEventKind::Focus, nullptr}; }

WindowEvent WindowEvent::scale_changed(double scale_factor) {
  return {WindowEventKind::ScaleChange, {{"scaleFactor", scale_factor}}};
}

WindowEvent WindowEvent::drag_entered(std::vector<std::string> paths, DragPosition at) {
  return {WindowEventKind::DragEnter, {{"paths", std::move(paths)}, {"position", position(at)}}};
}

WindowEvent WindowEvent::drag_moved(DragPosition at) {
  return {WindowEventKind::DragOver, {{"position", position(at)}}};
}

WindowEvent WindowEvent::dropped(std::vector<std::string> paths, DragPosition at) {
  return {WindowEventKind::DragDrop, {{"paths", std::move(paths)}, {"position", position(at)}}};
}

WindowEvent WindowEvent::drag_left() {
  return {WindowEventKind::DragLeave, nlohmann::json::object()};
}

WindowEvent WindowEvent::theme_changed(bool dark) {
  return {WindowEventKind::ThemeChanged, dark ? "dark" : "light"};
}

WindowEvent WindowEvent::window_created() { return {WindowEventKind::WindowCreated, nullptr}; }

WindowEvent WindowEvent::webview_created() { return {WindowEventKind::WebviewCreated, nullptr}; }

std::string_view WindowEvent::name() const {
  return kWindowEventNames[static_cast<std::size_t>(kind_)];
}

}  // namespace brimlake::host
