// The desktop beside SDL on Windows. The window system answers for what X
// leaves to a window manager: a window without SDL's resizable flag has no
// sizing border and no maximise button, fullscreen needs no manager, and
// the sizes SDL reports are the system's own. What is left is the monitor's
// density and the pointer on the screen, which SDL tells.
#include <SDL.h>

#include <cstring>

#include "sdl/desktop.h"

namespace platform {

const char* NoDisplayReason() { return nullptr; }

bool IsDisplayDriver(const char* driver) { return driver && std::strcmp(driver, "windows") == 0; }

void WaitForWindowEvents(SDL_Window* /*window*/) { SDL_WaitEvent(nullptr); }

// Reading the messages is what has Wine copy the surface; the events it
// queues wait in SDL's queue for the frame's own read.
void ShowWindowSurfaceNow(SDL_Window* /*window*/) { SDL_PumpEvents(); }

// The monitor the window is on, at the density the desktop is set to (the
// program asks SDL to be aware of each monitor's density).
std::optional<double> DesktopDpi(SDL_Window* window) {
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  float dpi = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0))
    return std::nullopt;
  return dpi;
}

bool WindowSizeInPixels(SDL_Window* window, int& width, int& height) {
  SDL_GetWindowSizeInPixels(window, &width, &height);
  return width > 0 && height > 0;
}

// The window system makes a window fullscreen itself; no manager is asked.
bool CanToggleFullscreen(SDL_Window* /*window*/) { return true; }

void SettleNewRenderer(SDL_Window* /*window*/, const std::function<void()>& presentBlackAndWait) {
  presentBlackAndWait();
  SDL_PumpEvents();
}

void PassOverResizeRaces(SDL_Window* /*window*/) {}

bool TakeRendererError(SDL_Window* /*window*/) { return false; }

void WindowPlace(SDL_Window* window, int& x, int& y) { SDL_GetWindowPosition(window, &x, &y); }

void MoveWindowInside(SDL_Window* window, int x, int y, const WindowBorders& /*borders*/) {
  SDL_SetWindowPosition(window, x, y);
}

bool PointerInsideWindow(SDL_Window* window, int& x, int& y) {
  int screenX = 0, screenY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  if (!window || !PointerOnScreen(window, screenX, screenY)) return false;
  SDL_GetWindowPosition(window, &windowX, &windowY);
  SDL_GetWindowSize(window, &width, &height);
  x = screenX - windowX;
  y = screenY - windowY;
  return x >= 0 && y >= 0 && x < width && y < height;
}

// SDL measures the frame the system gives a window of this style, shown or
// not.
WindowBorders FrameBorders(SDL_Window* window) {
  WindowBorders borders;
  if (!window ||
      SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0)
    return {};
  return borders;
}

void PlaceHiddenWindow(SDL_Window* window, int x, int y, const WindowBorders& /*borders*/) {
  SDL_SetWindowPosition(window, x, y);
}

void OfferWindowFunctions(SDL_Window* /*window*/, bool /*fullscreen*/) {}

bool PointerOnScreen(SDL_Window* /*window*/, int& x, int& y) {
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

void PutPointerOnScreen(SDL_Window* /*window*/, int x, int y) { SDL_WarpMouseGlobal(x, y); }

}  // namespace platform
