#include "platform/gtk/gtk_rendering.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace brimlake::gtk {

namespace {

bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// Mesa's own switch for software rendering counts as "no GPU" too.
bool software_gl_forced() {
  const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0" &&
         std::string_view(value) != "false";
}

// The cairo renderer never draws with OpenGL, yet GDK would still set up and probe an EGL display
// of its own at start-up. GTK 4.16 renamed the switch that turns that off.
void disable_gdk_gl() {
  if (gtk_get_minor_version() >= 16) {
    setenv("GDK_DISABLE", "gl", 0);
  } else {
    setenv("GDK_DEBUG", "gl-disable", 0);
  }
}

}  // namespace

void choose_rendering_path() {
  if (has_gpu_render_node() && !software_gl_forced()) return;
  // setenv with overwrite 0 keeps a value the user chose.
  setenv("GSK_RENDERER", "cairo", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  if (std::string_view(std::getenv("GSK_RENDERER")) == "cairo") disable_gdk_gl();
}

}  // namespace brimlake::gtk
