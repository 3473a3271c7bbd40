// On X a GPU is reached through the server's direct rendering extensions;
// a server without any (Xvfb, VNC servers) leaves OpenGL only Mesa's
// rasterisers on the CPU. Asking the server costs a round trip and loads
// no driver.
#include <X11/Xlib.h>

#include <optional>

#include "sdl/gpu_probe.h"
#include "sdl/x11_wayland/x11_window.h"

namespace platform {

bool GpuKnownToBeCpuRasteriser(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (XQueryExtension(x11->display, extension, &opcode, &event, &error)) return false;
  }
  return true;
}

}  // namespace platform
