// What the window asks of the desktop beside SDL, in questions both systems
// answer: whether a display can be reached, the desktop's density, the
// window's size, its frame and place, whether it can go fullscreen, the
// pointer, and waiting for the window's events. Below them, the hooks for
// what only one system needs. One file per system (x11_wayland/, win32/) implements
// it; CMake picks the one. X's own queries are in x11_wayland/x11_desktop.h.
#pragma once

#include <functional>
#include <optional>

#include "rules/screen_scale.h"

struct SDL_Window;

namespace platform {

// Why no display can be reached before SDL is even asked, or null when one
// may be. X: neither DISPLAY nor WAYLAND_DISPLAY is set. Windows: always
// null, as a program there always has its desktop.
const char* NoDisplayReason();

// Whether SDL's video driver of that name shows windows a person sees (not
// the offscreen or dummy driver).
bool IsDisplayDriver(const char* driver);

// Sleeps until the window's system has something for the window (an event,
// a repaint); returns at once when something already waits.
void WaitForWindowEvents(SDL_Window* window);

// The desktop's density in dots per inch (X: Xft.dpi from the server's
// resource database, on the window's own connection; Windows: the monitor's
// DPI); nothing when the system does not tell or the value is not a number.
std::optional<double> DesktopDpi(SDL_Window* window);

// The window's size in pixels now, false when nothing tells one (a width or
// height of 0). X: the size the server has, which SDL's own runs ahead of
// while the window manager enters or leaves fullscreen, else SDL's (Wayland,
// or the server cannot tell). Windows: SDL's, which is the system's own.
bool WindowSizeInPixels(SDL_Window* window, int& width, int& height);

// Whether asking for desktop fullscreen can be answered. X: a window
// manager runs, for without one nobody makes the window fullscreen and SDL
// would wait for an answer that never comes (true on Wayland). Windows:
// always, the window system itself makes a window fullscreen.
bool CanToggleFullscreen(SDL_Window* window);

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

// Moves the shown window so that its inside's top-left corner lies at
// (x, y) on the screen, with the borders the manager drew when they were
// taken (X: the frame is placed, as a manager places a window that asks to
// move, without SDL's own idea of the borders, which is all 0 right after
// fullscreen; Windows: SDL places the inside).
void MoveWindowInside(SDL_Window* window, int x, int y, const WindowBorders& borders);

// Where the pointer lies in the window, in window pixels, as the system has
// it now (X: the server's; Windows: SDL's pointer on the screen less the
// window's place); false when the pointer lies outside the window, on
// another screen, or the system cannot tell (X: not an X window).
bool PointerInsideWindow(SDL_Window* window, int& x, int& y);

// Where the window's top-left pixel lies on the screen, as the system has it
// now (X: the server's, which SDL's own idea may trail while the window
// manager is still placing the window; elsewhere SDL's), in the coordinates
// SDL_SetWindowPosition takes.
void WindowPlace(SDL_Window* window, int& x, int& y);

// Where the pointer lies on the screen the window is on, in screen pixels,
// as the system has it now; false when it cannot tell (X: not an X window,
// or the server does not answer; Windows: always true).
bool PointerOnScreen(SDL_Window* window, int& x, int& y);

// Puts the pointer at a place on that screen, and waits until the system
// has done so (X: the server, and sent the motion it makes; Windows: SDL
// moves it at once). Nothing on X when the window is not an X window.
void PutPointerOnScreen(SDL_Window* window, int x, int y);

// Hooks: each answers a need of one system, and on the other does nothing
// (or answers what doing nothing means). Shared code calls every one of
// them where that need arises, so that it never asks which system runs.

// Hook, nothing on X. Has the window system take the window's surface, as
// just updated, to the screen now rather than when the program next reads
// its messages. X shows a shared-memory put at once. Windows: reads the
// messages, as Wine copies a window's GDI surface to X only then, and the
// menu may sleep or end right after a frame it must show.
void ShowWindowSurfaceNow(SDL_Window* window);

// Hook, nothing on X. Called with a GPU renderer just made for the window
// (before the window first shows, or in place of one that failed), and a
// way to present the window black once and wait until that is done. Windows:
// presents so, then reads the window's messages (the events they make wait
// in SDL's queue for the frame's own read). Wine's Direct3D 11 (DXGI) sets
// up its OpenGL window at a window's first present: the render thread gives
// the window a pixel format, and Wine puts an X child window over the client
// area, then posts the window thread a change of window state. When that
// thread next reads its messages and the window has a GDI surface (as any
// window shown before has), Wine drops the surface and copies its contents
// (black: nothing drew there) over the client area, child and all. With no
// event, a first frame presented after the window was shown would be lost
// some 20 ms later for as long as the menu has nothing new to present. Done
// here, that copy has happened before the menu's first frame.
void SettleNewRenderer(SDL_Window* window, const std::function<void()>& presentBlackAndWait);

// Hook, nothing on Windows, where a call that fails says so when it returns
// and no library's error handler ends the program. X: while the window
// manager resizes the window, a partial present can name pixels beyond the
// back buffer the driver has yet to resize, which the X server refuses with
// an error Xlib would end the program for. Such refusals of a shared-memory
// image put are passed over: the frame after the resize is shown whole. Any
// other X error goes to the handler there was before. The same handler
// notes, rather than ending the program for, the error of a GLX request:
// where no OpenGL driver can be loaded, Mesa falls back to indirect
// rendering, which a server without it refuses, and SDL leaves that error
// to Xlib's handler, which ends the program.
void PassOverResizeRaces(SDL_Window* window);

// Hook, always false on Windows, where a renderer that cannot draw fails in
// SDL's own call to make it, not later in a server's answer. X: whether
// such a GLX error came since the last call (after the requests sent so far
// were answered): the renderer being made cannot draw.
bool TakeRendererError(SDL_Window* window);

// Hook, nothing on Windows, where a window without SDL's resizable flag has
// no sizing border and no maximise button. X: asks the window manager to
// offer only moving, minimising and closing the window (no resizing, no
// maximising), or, while fullscreen is asked for, every function: a manager
// may refuse fullscreen to a window it may not resize. Decorations stay as
// the manager draws them.
void OfferWindowFunctions(SDL_Window* window, bool fullscreen);

// Hook, nothing on X, where a change of Xft.dpi while the menu runs is not
// followed. Called once a renderer draws in the window (an OpenGL renderer
// makes SDL create the system's window again), with the drawing area's
// size. Windows: a window taken to a monitor of another density, or whose
// monitor's density changes, is told so by the system: WM_GETDPISCALEDSIZE
// while it is dragged, with the window's rectangle scaled linearly, borders
// and all, then WM_DPICHANGED with the rectangle the system suggests. SDL
// 2.26 on its own answers the first with that scaled size less the old
// borders plus the new (806 x 625 at 96 dpi proposed as 1209 x 938 comes
// out a 1203 x 913 inside, not 1200 x 900) and, per-monitor aware (v2),
// puts the window in the suggested rectangle; with the older awareness (as
// under Wine) it keeps the inside's size in pixels there. It reports the
// size only when that changed and a change of display only when the
// window's middle crossed to another one: a density changed in place
// reached the menu as a new size at the old scale, or not at all. Here the
// system is answered with the size the scale for the new density asks for
// (FollowDensity), SDL is handed the exact rectangle from the suggested
// corner, and the frame's end is told the display changed, where DesktopDpi
// then tells the density the system gave the window.
void FollowDensityChanges(SDL_Window* window, int areaWidth, int areaHeight);

}  // namespace platform
