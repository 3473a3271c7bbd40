// Turns the window system's key, mouse button and gamepad button numbers into
// the codes the program polls with (input.h). Plain integers in and out, so
// the rules are tested without a window; the event pump does the SDL side.
#pragma once

namespace platform {

// A key symbol (SDL's layout-aware keycode) to the program's key code: Esc is
// 27, a letter is its upper-case ASCII code (65..90) whatever the shift state,
// any other symbol below 128 is itself. 0 for every key that types no
// character (function keys, arrows, modifiers, unknown).
int KeyCodeFromKeysym(int keysym);

// A key symbol of a key that types no character to the program's code for
// it: the arrows, Home, End and keypad Enter (kKeyUp .. kKeyKeypadEnter).
// 0 for every other symbol.
int NavigationKeyFromKeysym(int keysym);

// Whether some key of the current layout types this symbol (a lower-case
// letter); the event pump asks SDL, a test gives a layout of its own.
using LayoutTypes = bool (*)(int keysym);

// A key to the program's code, from its symbol in the current layout, its
// place on the keyboard (SDL's scancode) and whether NumLock is on. A letter
// is the key that types it; where the layout has no key that types a letter
// (Russian, Greek), the key in that letter's place on a US keyboard stands
// for it. The keypad's arrows, Home and End with NumLock off are the main
// ones. Any other key as KeyCodeFromKeysym, then NavigationKeyFromKeysym.
int ProgramKeyCode(int keysym, int scancode, bool numLock, LayoutTypes layoutTypes);

// A mouse button number (1 left, 2 middle, 3 right) to the program's button:
// 1 left, 2 right, 3 middle. 0 for any other button.
int ButtonFromMouseButton(int button);

// A game controller button (SDL's numbering: 0 A, 1 B, 2 X, 3 Y, 4 back,
// 11..14 D-pad up, down, left, right) to the program's pad code (kPadUp ..
// kPadBack). 0 for the buttons the menu does not use.
int PadCodeFromControllerButton(int button);

// The keys that toggle fullscreen, which belong to the window and never reach
// the program: F11 with any modifiers, and Return or keypad Enter with Alt
// held (Return alone stays the program's).
bool TogglesFullscreen(int keysym, bool altHeld);

// The controller button that toggles fullscreen: Start (SDL's 6).
bool ButtonTogglesFullscreen(int button);

}  // namespace platform
