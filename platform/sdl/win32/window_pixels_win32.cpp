// Windows: SDL makes a surface (a GDI section) for every window, in the
// screen's layout, so the system never has to stand in for it.
#include "sdl/window_pixels.h"

namespace platform {

std::unique_ptr<WindowPixels> SystemWindowPixels(SDL_Window* /*window*/, int& /*width*/,
                                                 int& /*height*/, std::string& why) {
  why = SDL_GetError();
  return nullptr;
}

}  // namespace platform
