// What SDL's numbers mean to the program, in SDL's own names.
#include "sdl/keymap_sdl.h"

#include "platform/input.h"

namespace platform {
namespace {

// KeyPressFromSdl asks this table and the keypad one below about the same symbol and keeps the two
// answers in separate fields, so a keypad digit is reported as a possible movement beside the
// NumLock state, with nothing decided here. 0 stands for a key that moves nothing, as it does for
// a button without a code in the tables further down.
int NavigationKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    // Carries SDL's scancode mark, so it leaves `typed` unset and is known by this code alone; the
    // main Return key types a character and comes through `typed`.
    case SDLK_KP_ENTER: return kKeyKeypadEnter;
    default: return 0;
  }
}

// SDL names a keypad key by its digit whether NumLock is on or off.
int KeypadNavigationKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8: return kKeyUp;
    case SDLK_KP_2: return kKeyDown;
    case SDLK_KP_4: return kKeyLeft;
    case SDLK_KP_6: return kKeyRight;
    case SDLK_KP_7: return kKeyHome;
    case SDLK_KP_1: return kKeyEnd;
    default: return 0;
  }
}

}  // namespace

KeyPress KeyPressFromSdl(const SDL_Keysym& key) {
  KeyPress press;
  // SDL numbers the keys that type no character by their scancode, marked.
  if ((key.sym & SDLK_SCANCODE_MASK) == 0) press.typed = key.sym;
  // Goes by the key's place, whatever the layout types there: on a French keyboard the key typing
  // 'a' has the scancode of Q, 16 past A, so `placeLetter` is 'A' + 16 = 'Q'.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    press.placeLetter = 'A' + (key.scancode - SDL_SCANCODE_A);
  }
  press.navigation = NavigationKey(key.sym);
  press.keypadNavigation = KeypadNavigationKey(key.sym);
  press.f11 = key.sym == SDLK_F11;
  press.numLock = (key.mod & KMOD_NUM) != 0;
  press.alt = (key.mod & KMOD_ALT) != 0;
  return press;
}

int ButtonFromMouseButton(int button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kMouseLeft;
    case SDL_BUTTON_RIGHT: return kMouseRight;
    case SDL_BUTTON_MIDDLE: return kMouseMiddle;
    default: return 0;
  }
}

int PadCodeFromControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return kPadA;
    case SDL_CONTROLLER_BUTTON_B: return kPadB;
    case SDL_CONTROLLER_BUTTON_Y: return kPadY;
    case SDL_CONTROLLER_BUTTON_BACK: return kPadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
    default: return 0;
  }
}

bool ButtonTogglesFullscreen(int button) { return button == SDL_CONTROLLER_BUTTON_START; }

}  // namespace platform
