// Polled input as the menu sees it: keys, mouse buttons, the pointer and
// close requests. Every query first lets the platform process the window's
// pending messages, then answers from the state they built; the program
// never handles a message itself.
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

}  // namespace platform
