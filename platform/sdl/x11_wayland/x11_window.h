// The X connection and window behind an SDL window, for the pieces that talk
// to X themselves (the desktop queries, the partial present). X only: the
// Windows build has no such file.
#pragma once

#include <optional>

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace platform {

// An SDL window's X display connection and X window, both owned by SDL.
struct X11Handles {
  _XDisplay* display = nullptr;
  unsigned long window = 0;  // Xlib's Window
};

// The X display and window behind `window`; nothing when it is null or not
// an X window (Wayland, the offscreen driver).
std::optional<X11Handles> X11WindowOf(SDL_Window* window);

}  // namespace platform
