// The input state's backend face: the event pump that every query runs
// first, and the feeders through which it (or a test) turns window messages
// into the state the program polls through platform/input.h.
#pragma once

namespace platform {

// Processes the window's pending messages into the state; every query calls
// it before it answers. The window's layer's (platform/sdl/event_pump.cpp),
// bound at link time; tests link their own.
void PumpEvents();

// Feeding the state, in the codes of platform/input.h; a key outside 0 to
// 255 or a button outside 1 to 3 is ignored. A key press counts once: an
// auto-repeat, or a press of a key already down, adds no hit; an auto-repeat
// of a key that is down counts as a repeat.
void OnKeyDown(int key, bool isRepeat);
void OnKeyUp(int key);
void OnMouseDown(int button);
void OnMouseUp(int button);
// Drawing-area pixels; may lie outside the window while a button is held.
void OnPointerMoved(int x, int y);
// The pointer's place after the window moved or changed size under it: the
// position follows, but the player has not moved the pointer.
void OnPointerPlaced(int x, int y);
// A request to close: the next CloseRequested answers 1.
void OnCloseRequest();
// Focus lost or regained: all key and button states and counts are cleared;
// the pointer position stays.
void OnFocusChange();
// A frame has been drawn with the pointer where the state now has it: called
// at each frame's end, before the window applies its changes. A mouse press
// that came with the pointer where no drawn frame showed it is kept back,
// with every message after it, until the next call; one with the pointer
// where the last frame drew it (or before any frame) counts at once.
void OnFrameDrawn();
// Everything back to the state of a newly opened window.
void ResetInput();

}  // namespace platform
