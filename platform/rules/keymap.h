// The rules that turn a key press into the code the program polls with
// (input.h), on plain values: the event pump says in these terms what the
// window system reported (platform/sdl/keymap_sdl.h), so the rules are
// tested without a window or SDL.
#pragma once

namespace platform {

// A key press as the window system reported it.
struct KeyPress {
  // The character the key types in the current layout, as a code point; 0
  // for a key that types none (function keys, arrows, modifiers).
  int typed = 0;
  // 'A' to 'Z': the letter printed in this key's place on a US keyboard; 0
  // for a key in no letter's place.
  int placeLetter = 0;
  // The program's code of an arrow, Home, End or keypad Enter (kKeyUp ..
  // kKeyKeypadEnter); 0 for every other key.
  int navigation = 0;
  // What a keypad digit means with NumLock off: 8, 2, 4 and 6 the arrows,
  // 7 Home and 1 End (their program codes); 0 for every other key.
  int keypadNavigation = 0;
  bool f11 = false;
  bool numLock = false;  // on at the press
  bool alt = false;      // held at the press
};

// Whether some key of the current layout types this character (a lower-case
// letter); the event pump asks SDL, a test gives a layout of its own.
using LayoutTypes = bool (*)(int character);

// The program's code for a key: Esc is 27, a letter its upper-case ASCII code
// (65..90) whatever the shift state, any other character below 128 itself.
// A letter is the key that types it; where the layout has no key that types
// a letter (Russian, Greek), the key in that letter's place on a US keyboard
// stands for it. The keypad's arrows, Home and End with NumLock off are the
// main ones. 0 for a key the program has no code for.
int ProgramKeyCode(const KeyPress& press, LayoutTypes layoutTypes);

// The keys that toggle fullscreen, which belong to the window and never reach
// the program: F11 with any modifiers, and Return or keypad Enter with Alt
// held (Return alone stays the program's).
bool TogglesFullscreen(const KeyPress& press);

}  // namespace platform
