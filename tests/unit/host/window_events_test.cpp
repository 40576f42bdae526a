#include "host/window_events.hpp"

#include <gtest/gtest.h>

#include <set>

namespace brimlake::host {
namespace {

using nlohmann::json;

TEST(WindowEvents, TheTableOfNames) {
  const std::vector<std::string_view> names(kWindowEventNames.begin(), kWindowEventNames.end());
  EXPECT_EQ(names, (std::vector<std::string_view>{
                       "resize", "move", "close-requested", "destroyed", "blur", "focus",
                       "scale-change", "drag-enter", "drag-over", "drag-drop", "drag-leave",
                       "theme-changed", "window-created", "webview-created"}));
}

TEST(WindowEvents, EachBuilderGivesItsKindNameAndPayload) {
  struct Case {
    WindowEvent event;
    WindowEventKind kind;
    std::string_view name;
    json payload;
  };
  const json paths = {"/home/u/a.txt", "/home/u/\xc3\xa9t\xc3\xa9 b.png"};
  const json position = {{"x", 12.5}, {"y", 40}};
  const Case cases[] = {
      {WindowEvent::resized(1400, 900),
       WindowEventKind::Resize,
       "resize",
       {{"width", 1400}, {"height", 900}}},
      {WindowEvent::moved(-8, 30), WindowEventKind::Move, "move", {{"x", -8}, {"y", 30}}},
      {WindowEvent::close_requested(), WindowEventKind::CloseRequested, "close-requested", nullptr},
      {WindowEvent::destroyed(), WindowEventKind::Destroyed, "destroyed", nullptr},
      {WindowEvent::blurred(), WindowEventKind::Blur, "blur", nullptr},
      {WindowEvent::focused(), WindowEventKind::Focus, "focus", nullptr},
      {WindowEvent::scale_changed(2),
       WindowEventKind::ScaleChange,
       "scale-change",
       {{"scaleFactor", 2}}},
      {WindowEvent::drag_entered(paths, {12.5, 40}),
       WindowEventKind::DragEnter,
       "drag-enter",
       {{"paths", paths}, {"position", position}}},
      {WindowEvent::drag_entered({}, {12.5, 40}),
       WindowEventKind::DragEnter,
       "drag-enter",
       {{"paths", json::array()}, {"position", position}}},
      {WindowEvent::drag_moved({12.5, 40}),
       WindowEventKind::DragOver,
       "drag-over",
       {{"position", position}}},
      {WindowEvent::dropped(paths, {12.5, 40}),
       WindowEventKind::DragDrop,
       "drag-drop",
       {{"paths", paths}, {"position", position}}},
      {WindowEvent::drag_left(), WindowEventKind::DragLeave, "drag-leave", json::object()},
      {WindowEvent::theme_changed(true), WindowEventKind::ThemeChanged, "theme-changed", "dark"},
      {WindowEvent::theme_changed(false), WindowEventKind::ThemeChanged, "theme-changed", "light"},
      {WindowEvent::window_created(), WindowEventKind::WindowCreated, "window-created", nullptr},
      {WindowEvent::webview_created(), WindowEventKind::WebviewCreated, "webview-created", nullptr},
  };
  std::set<WindowEventKind> built;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.event.kind(), c.kind);
    EXPECT_EQ(c.event.name(), c.name);
    EXPECT_EQ(c.event.payload(), c.payload);
    // The page sees the JSON text: an object stays an object, nothing stays null.
    EXPECT_EQ(c.event.payload().type(), c.payload.type());
    built.insert(c.kind);
  }
  EXPECT_EQ(built.size(), kWindowEventNames.size());  // every kind has its builder
}

}  // namespace
}  // namespace brimlake::host
