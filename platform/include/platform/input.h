// Polled input as the menu sees it: keys, mouse buttons, the pointer and
// close requests. Every query first lets the platform process the window's
// pending messages, then answers from the state they built; the program
// never handles a message itself. Everything starts cleared when the window
// opens, and key and button state is cleared when the window loses or
// regains the focus.
#pragma once

namespace platform {

// Key codes: Esc is 27, a letter key its upper-case ASCII code (65 to 90)
// whatever the shift state, another key below 128 its ASCII code. Other keys
// have no code and are never seen.
constexpr int kKeyEscape = 27;
constexpr int kKeyH = 72;  // the key that types H, whatever the shift state
// Mouse buttons: 1 left, 2 right, 3 middle.
constexpr int kMouseLeft = 1;

// 1 while the key is down, else 0 (also for a code outside 0 to 255).
int KeyDown(int key);
// Presses since the previous query for that key; the query resets it to 0.
// Auto-repeat adds nothing. 0 for a code outside 0 to 255.
int KeyHits(int key);
// Presses of mouse button 1, 2 or 3 since the previous query for it; the
// query resets it to 0. 0 for any other button.
int MouseHits(int button);
// The pointer in drawing-area pixels, where it last moved over the window;
// (0, 0) until it first does. While a button is held the pointer is followed
// beyond the window's edges, so the values may be negative or past its size.
int MouseX();
int MouseY();
// 1 when the window was asked to close (the window manager's close, SIGINT
// or SIGTERM) since the previous query, else 0.
int CloseRequested();

}  // namespace platform
