#include "platform/gtk/gtk_rendering.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace brimlake::gtk {
namespace {

using Environment = std::map<std::string, std::optional<std::string>>;

const char* const kVariables[] = {"LIBGL_ALWAYS_SOFTWARE", "GSK_RENDERER",
                                  "WEBKIT_DISABLE_DMABUF_RENDERER", "GDK_DEBUG", "GDK_DISABLE"};

Environment read_environment() {
  Environment values;
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    values[name] = value ? std::optional<std::string>(value) : std::nullopt;
  }
  return values;
}

void write_environment(const Environment& values) {
  for (const auto& [name, value] : values) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

TEST(RenderingPath, WithoutAGpuGtkDrawsWithCairoAndLeavesOpenGlAloneUnlessTheUserChoseOtherwise) {
  const char* const gdk_gl_switch = gtk_get_minor_version() >= 16 ? "GDK_DISABLE" : "GDK_DEBUG";
  const std::string gdk_gl_off = gtk_get_minor_version() >= 16 ? "gl" : "gl-disable";
  struct Case {
    const char* what;
    Environment before;
    Environment after;
  };
  const Case cases[] = {
      {"nothing set",
       {},
       {{"GSK_RENDERER", "cairo"},
        {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
        {gdk_gl_switch, gdk_gl_off}}},
      {"the user's GL renderer keeps GDK's OpenGL",
       {{"GSK_RENDERER", "gl"}},
       {{"GSK_RENDERER", "gl"},
        {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
        {gdk_gl_switch, std::nullopt}}},
      {"the user's own GDK switches stay",
       {{gdk_gl_switch, "misc"}, {"WEBKIT_DISABLE_DMABUF_RENDERER", "0"}},
       {{"GSK_RENDERER", "cairo"},
        {"WEBKIT_DISABLE_DMABUF_RENDERER", "0"},
        {gdk_gl_switch, "misc"}}},
  };
  const Environment saved = read_environment();
  for (const auto& c : cases) {
    Environment start;
    for (const char* name : kVariables) start[name] = std::nullopt;
    start["LIBGL_ALWAYS_SOFTWARE"] = "1";  // no GPU, whatever this machine has
    for (const auto& [name, value] : c.before) start[name] = value;
    write_environment(start);
    choose_rendering_path();
    const Environment now = read_environment();
    for (const auto& [name, value] : c.after)
      EXPECT_EQ(now.at(name), value) << c.what << ": " << name;
  }
  write_environment(saved);
}

}  // namespace
}  // namespace brimlake::gtk
