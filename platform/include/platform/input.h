// Polled input as the menu sees it: keys, gamepads, mouse buttons, the
// pointer and close requests. Every query first lets the platform process the window's
// pending messages, then answers from the state they built; the program
// never handles a message itself. Everything starts cleared when the window
// opens, and key and button state is cleared when the window loses or
// regains the focus.
#pragma once

namespace platform {

// Key codes: Esc is 27, a letter its upper-case ASCII code (65 to 90)
// whatever the shift state, another key below 128 its ASCII code. A letter
// is the key that types it; where the layout has no key that types it
// (Russian, Greek), the key in its place on a US keyboard. The keys that type
// no character and that the program knows have codes from 128 up (the
// keypad's arrows, Home and End with NumLock off are the main ones); other
// keys have no code and are never seen.
constexpr int kKeyEscape = 27;
constexpr int kKeyH = 72;  // the key that types h (or stands in its place), any shift
constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeySpace = 32;
constexpr int kKeyUp = 128;
constexpr int kKeyDown = 129;
constexpr int kKeyLeft = 130;
constexpr int kKeyRight = 131;
constexpr int kKeyHome = 132;
constexpr int kKeyEnd = 133;
constexpr int kKeyKeypadEnter = 134;

// Gamepad controls, polled like keys: a control is down while any connected
// pad holds it (pads come and go while the program runs). The D-pad and the
// left stick both give the four directions; the face buttons are named by
// position (A bottom, B right, Y top), whatever the pad prints on them.
constexpr int kPadUp = 160;
constexpr int kPadDown = 161;
constexpr int kPadLeft = 162;
constexpr int kPadRight = 163;
constexpr int kPadA = 164;
constexpr int kPadB = 165;
constexpr int kPadY = 166;
constexpr int kPadBack = 167;

// Mouse buttons: 1 left, 2 right, 3 middle.
constexpr int kMouseLeft = 1;
constexpr int kMouseRight = 2;
constexpr int kMouseMiddle = 3;

// 1 while the key is down, else 0 (also for a code outside 0 to 255).
int KeyDown(int key);
// Presses since the previous query for that key; the query resets it to 0.
// Auto-repeat adds nothing. 0 for a code outside 0 to 255.
int KeyHits(int key);
// Auto-repeats since the previous query for that key while it is held, at the
// desktop's rate for keys and at the pads' own rate for their directions; the
// query resets it to 0. 0 for a code outside 0 to 255.
int KeyRepeats(int key);
// Milliseconds of the clock (platform/system.h) since the key went down; 0
// while it is up or for a code outside 0 to 255.
int KeyHeldMs(int key);
// Presses of mouse button 1, 2 or 3 since the previous query for it; the
// query resets it to 0. 0 for any other button. A press that came with the
// pointer where the last presented frame did not show it (a tap) counts
// only after the next frame's end, so that frame is drawn where it pressed.
int MouseHits(int button);
// The pointer in drawing-area pixels, where it last moved over the window;
// (0, 0) until it first does. While a button is held the pointer is followed
// beyond the window's edges, so the values may be negative or past its size.
int MouseX();
int MouseY();
// Pointer moves since the previous query; the query resets it to 0.
int MouseMoves();
// 1 when the window was asked to close (the window manager's close, SIGINT
// or SIGTERM) since the previous query, else 0.
int CloseRequested();

}  // namespace platform
