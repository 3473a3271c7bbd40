// Turns the window system's key and mouse button numbers into the codes the
// program polls with (input.h). Plain integers in and out, so the rules are
// tested without a window; the event pump does the SDL side.
#pragma once

namespace platform {

// A key symbol (SDL's layout-aware keycode) to the program's key code: Esc is
// 27, a letter is its upper-case ASCII code (65..90) whatever the shift state,
// any other symbol below 128 is itself. 0 for every key the program has no
// code for (function keys, arrows, modifiers, unknown).
int KeyCodeFromKeysym(int keysym);

// A mouse button number (1 left, 2 middle, 3 right) to the program's button:
// 1 left, 2 right, 3 middle. 0 for any other button.
int ButtonFromMouseButton(int button);

}  // namespace platform
