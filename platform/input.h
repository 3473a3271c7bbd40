// Polled input. Every query first processes the pending window messages
// (through the event pump the window installs), then answers from the input
// state that those messages built. The feeding functions below are what the
// pump calls; tests call them directly.
#pragma once

namespace platform {

constexpr int kKeyEscape = 27;
constexpr int kKeyH = 72;  // the key that types H, whatever the shift state
constexpr int kMouseLeft = 1;

// 1 while the key is down, else 0.
int KeyDown(int key);
// Presses since the previous query for that key; the query resets it to 0.
// Auto-repeat adds nothing.
int KeyHits(int key);
// Presses of mouse button 1, 2 or 3 since the previous query for it.
int MouseHits(int button);
// Drawing-area pixels; (0, 0) until the pointer first moves over the window.
int MouseX();
int MouseY();
// 1 once after each request to close the window, then 0.
int CloseRequested();

// Called by every query before it answers; null means nothing to process.
void SetEventPump(void (*pump)());

// Feeding the state.
void OnKeyDown(int key, bool isRepeat);
void OnKeyUp(int key);
void OnMouseDown(int button);
void OnMouseUp(int button);
void OnPointerMoved(int x, int y);
void OnCloseRequest();
// Focus lost or regained: all key and button states and counts are cleared;
// the pointer position stays.
void OnFocusChange();
// Everything back to the state of a newly opened window.
void ResetInput();

}  // namespace platform
