// What the SDL side shares about the one window: the event pump, the pads
// and the system hooks reach the window, note what happened to it and reach
// its teardown through here. The renderer stays the window's own.
#pragma once

#include <string>

struct SDL_Window;

namespace platform {

// The title given by SetAppTitle, empty before.
const std::string& AppTitle();

// Null until OpenWindow has made it, and after CloseWindow.
SDL_Window* CurrentWindow();

// The name of SDL's video driver when it reaches a real display ("x11" or
// "wayland"), else null: not started, or the offscreen fallback.
const char* DisplayDriver();

// What the event pump saw happen to the window. The pump only notes it; the
// frame's end applies it (window.cpp says why).
enum class WindowChange {
  kFullscreenToggle,  // F11, Alt+Enter or a pad's Start
  kSizeChanged,
  kMoved,
  kExposed,  // a part the server does not keep was uncovered
  kRevealed,  // shown, restored or activated: what was presented may not show yet
  kDisplayChanged,  // the window went over to another monitor
  kTargetsReset,  // the renderer's target textures came back empty
  kDeviceReset,   // the renderer's device was lost with every texture
};
void NoteWindowChange(WindowChange change);

// Whether the first frame has come to its end since the window opened (and
// is on the screen by the time the pump next runs).
bool FirstFrameEnded();

// A pointer position in window pixels to drawing-area pixels; over the bars
// around a fitted frame it lies outside the area.
void WindowToArea(int windowX, int windowY, int& areaX, int& areaY);

// Destroys the scene, the renderer and the window. Safe to call when
// nothing is open.
void CloseWindow();

// Notes where the pointer rests as the window opens, so that the position
// stays (0, 0) until it moves (event_pump.cpp).
void StartPumping();

// Reads the pointer's place afresh after the window moved or changed size
// under it, and places the pointer there without counting a move
// (event_pump.cpp).
void FollowPointerAcrossWindowChange();

}  // namespace platform
