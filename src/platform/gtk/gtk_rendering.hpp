#pragma once
// How GTK and the web view draw, chosen from what the machine offers before GTK starts.
//
// With a GPU (a DRM render node under /dev/dri), the toolkit's and the engine's own defaults stand:
// GTK's GL/Vulkan renderer and WebKit's DMA-BUF renderer are what make drawing fast there.
//
// Without one, those paths run on a software emulation of OpenGL (llvmpipe), which costs the
// window about twice the start-up time and twice the memory for nothing the user can see.
// There GTK draws with its cairo renderer (GSK_RENDERER=cairo) and the web view hands frames over
// in shared memory instead of DMA-BUF (WEBKIT_DISABLE_DMABUF_RENDERER=1); with the cairo renderer
// GDK's own OpenGL set-up is turned off too (GDK_DEBUG=gl-disable, GDK_DISABLE=gl from GTK 4.16),
// which WebKit does not need: it makes its own EGL display. A value the user has set for any of
// these variables is left as it is, so each can still be chosen by hand.

namespace brimlake::gtk {

// Sets the environment for the choice above; call before gtk_init and before any web view exists.
void choose_rendering_path();

}  // namespace brimlake::gtk
