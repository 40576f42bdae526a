#include "platform/gtk/gtk_rendering.hpp"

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

}  // namespace

void choose_rendering_path() {
  if (has_gpu_render_node() && !software_gl_forced()) return;
  // setenv with overwrite 0 keeps a value the user chose.
  setenv("GSK_RENDERER", "cairo", 0);
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}

}  // namespace brimlake::gtk
