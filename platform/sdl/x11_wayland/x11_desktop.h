// What only X is asked about the window, beside the questions of desktop.h
// that both systems answer (which x11_desktop.cpp answers from these). X
// only: the Windows build has no such file, and shared code never calls it.
#pragma once

struct SDL_Window;

namespace platform {

// The window's size in pixels as the X server has it now (SDL's own idea
// runs ahead of the window manager while fullscreen is entered or left);
// false when the window is not an X window or the server cannot tell.
bool ServerWindowSize(SDL_Window* window, int& width, int& height);

// Whether a window manager runs: the root names a check window that names
// itself (_NET_SUPPORTING_WM_CHECK, as managers following the EWMH set it).
// True when the window is not an X window (Wayland, the offscreen driver),
// where no X window manager is needed for fullscreen.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace platform
