// What the window asks of X directly, beside SDL: the X connection and
// window behind an SDL window, the desktop's density (the Xft.dpi resource),
// the window's size as the server has it, the window-manager functions the
// window offers (the Motif hints), whether a window manager runs, the
// pointer's place on the screen and a guard against one error of resizing.
// All do nothing away from X.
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

// Xft.dpi from the X server's resource database, read through Xlib's
// resource manager on the window's own display connection (no second
// connection to pay for at start-up); nothing when the window is not an X
// window or the value is missing or not a number.
std::optional<double> DesktopDpi(SDL_Window* window);

// The window's size in pixels as the X server has it now (SDL's own idea
// runs ahead of the window manager while fullscreen is entered or left);
// false away from X or when the server cannot tell.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);

// While the window manager resizes the window, a partial present can name
// pixels beyond the back buffer the driver has yet to resize, which the X
// server refuses with an error Xlib would end the program for. Such refusals
// of a shared-memory image put are passed over: the frame after the resize
// is shown whole. Any other X error goes to the handler there was before.
void PassOverResizeRaces(SDL_Window* window);

// Where the pointer lies in the window, as the server has it now; false away
// from X, or when the pointer lies outside the window or on another screen.
bool PointerInsideWindow(SDL_Window* window, int& x, int& y);

// Asks the window manager to offer only moving, minimising and closing the
// window (no resizing, no maximising), or, while fullscreen is asked for,
// every function: a manager may refuse fullscreen to a window it may not
// resize. Decorations stay as the manager draws them.
void OfferWindowFunctions(SDL_Window* window, bool fullscreen);

// Whether a window manager runs: the root names a check window that names
// itself (_NET_SUPPORTING_WM_CHECK, as managers following the EWMH set it).
// True away from X, where the window system itself answers for fullscreen.
bool WindowManagerRuns(SDL_Window* window);

// Where the pointer lies on the screen the window is on, as the server has
// it now; false away from X or when the server cannot tell.
bool PointerOnScreen(SDL_Window* window, int& x, int& y);

// Puts the pointer at a place on that screen, and waits until the server
// has done so (and sent the motion it makes). Nothing away from X.
void PutPointerOnScreen(SDL_Window* window, int x, int y);

}  // namespace platform
