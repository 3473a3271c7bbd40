// SDL's key, mouse button and game controller button numbers in the
// program's terms. The rules on a key press are the core's
// (platform/rules/keymap.h); this only reads what SDL reported.
#pragma once

#include <SDL.h>

#include "rules/keymap.h"

namespace platform {

// A key event's symbol, place and modifiers as a KeyPress.
KeyPress KeyPressFromSdl(const SDL_Keysym& key);

// An SDL mouse button (SDL_BUTTON_LEFT ...) to the program's button
// (kMouseLeft, kMouseRight, kMouseMiddle); 0 for any other button.
int ButtonFromMouseButton(int button);

// A game controller button (SDL_GameControllerButton) to the program's pad
// code (kPadUp .. kPadBack); 0 for the buttons the menu does not use.
int PadCodeFromControllerButton(int button);

// The controller button that toggles fullscreen, a matter for the window:
// Start.
bool ButtonTogglesFullscreen(int button);

}  // namespace platform
