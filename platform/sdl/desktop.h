// What the window asks of the desktop beside SDL: whether a display can be
// reached, the desktop's density, the window's size as the window system has
// it, the window-manager functions the window offers, whether a window
// manager runs, the pointer's place on the screen, waiting for the window's
// events and a guard against one error of resizing. One file per system
// (x11/, win32/) implements it; CMake picks the one.
#pragma once

#include <optional>

#include "platform/core/screen_scale.h"

struct SDL_Window;

namespace platform {

// Why no display can be reached before SDL is even asked (X: neither
// DISPLAY nor WAYLAND_DISPLAY is set), or null when one may be.
const char* NoDisplayReason();

// Whether SDL's video driver of that name shows windows a person sees (not
// the offscreen or dummy driver).
bool IsDisplayDriver(const char* driver);

// Sleeps until the window's system has something for the window (an event,
// a repaint); returns at once when something already waits.
void WaitForWindowEvents(SDL_Window* window);

// Has the window system take the window's surface, as just updated, to the
// screen now rather than when the program next reads its messages (Wine
// copies a window's GDI surface to X only then, and the menu may sleep or
// end right after a frame it must show). Nothing on X, which shows a
// shared-memory put at once.
void ShowWindowSurfaceNow(SDL_Window* window);

// The desktop's density in dots per inch (X: Xft.dpi from the server's
// resource database, on the window's own connection; Windows: the monitor's
// DPI); nothing when the system does not tell or the value is not a number.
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
// The same handler notes, rather than ending the program for, the error of
// a GLX request: where no OpenGL driver can be loaded, Mesa falls back to
// indirect rendering, which a server without it refuses, and SDL leaves
// that error to Xlib's handler, which ends the program.
void PassOverResizeRaces(SDL_Window* window);

// Whether such a GLX error came since the last call (after the requests
// sent so far were answered): the renderer being made cannot draw. False
// away from X.
bool TakeRendererError(SDL_Window* window);

// Where the pointer lies in the window, as the server has it now; false away
// from X, or when the pointer lies outside the window or on another screen.
bool PointerInsideWindow(SDL_Window* window, int& x, int& y);

// What the window manager will add around the window, asked before it is
// first shown (X: _NET_REQUEST_FRAME_EXTENTS, waited for a moment where the
// manager says it answers; Windows: the system's own frame for the window's
// style). All 0 with no manager, or when it does not tell.
WindowBorders FrameBorders(SDL_Window* window);

// Puts the window, not yet shown, with its inside's top-left corner at
// (x, y) on the screen, the borders around it as FrameBorders told them.
// (A manager places a hidden window's frame where the window asks to be;
// Windows places the inside.)
void PlaceHiddenWindow(SDL_Window* window, int x, int y, const WindowBorders& borders);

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
