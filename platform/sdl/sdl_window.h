// What the SDL side shares about the one window: the event pump and the
// system hooks reach the window, its renderer and its teardown through here.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

class GlRenderer;

// The title given by SetAppTitle, empty before.
const std::string& AppTitle();

// Null until OpenWindow has made them, and after CloseWindow.
SDL_Window* CurrentWindow();
GlRenderer* CurrentRenderer();

// The name of SDL's video driver when it reaches a real display ("x11" or
// "wayland"), else null: not started, or the offscreen fallback.
const char* DisplayDriver();

// Follows a change of the window's size (or a fullscreen toggle): the frame
// is fitted anew and, when it changed, the next frame is drawn whole.
void FollowWindowSize();

// Desktop fullscreen on or off (F11, Alt+Enter, a pad's Start).
void ToggleFullscreen();

// A pointer position in window pixels to drawing-area pixels; over the bars
// around a fitted frame it lies outside the area.
void WindowToArea(int windowX, int windowY, int& areaX, int& areaY);

// Drops the drawing target and event pump, destroys the renderer, the GL
// context and the window. Safe to call when nothing is open.
void CloseWindow();

// Notes where the pointer rests as the window opens, so that the position
// stays (0, 0) until it moves (event_pump.cpp).
void StartPumping();

// Processes every pending SDL event into the input state (event_pump.cpp).
void PumpEvents();

}  // namespace platform
