// The window system's key, mouse button and controller button numbers turned
// into the codes the program polls with. Plain integers: SDL's numbers are
// written out here, so that this file and its tests need no SDL; the event
// pump does the SDL side.
#include "platform/core/keymap.h"

#include "platform/input.h"

namespace platform {
namespace {

// SDL numbers the keys that type no character by their scancode with bit 30 set.
constexpr int kScancodeKey = 1 << 30;
constexpr int kScancodeHome = 74;
constexpr int kScancodeEnd = 77;
constexpr int kScancodeRight = 79;
constexpr int kScancodeLeft = 80;
constexpr int kScancodeDown = 81;
constexpr int kScancodeUp = 82;
constexpr int kScancodeKeypadEnter = 88;
constexpr int kScancodeF11 = 68;
constexpr int kScancodeA = 4;
constexpr int kScancodeZ = 29;
constexpr int kScancodeKeypad1 = 89;
constexpr int kScancodeKeypad2 = 90;
constexpr int kScancodeKeypad4 = 92;
constexpr int kScancodeKeypad6 = 94;
constexpr int kScancodeKeypad7 = 95;
constexpr int kScancodeKeypad8 = 96;
constexpr int kKeysymReturn = '\r';

// SDL_GameControllerButton.
constexpr int kControllerA = 0;
constexpr int kControllerB = 1;
constexpr int kControllerY = 3;
constexpr int kControllerBack = 4;
constexpr int kControllerStart = 6;
constexpr int kControllerDpadUp = 11;
constexpr int kControllerDpadDown = 12;
constexpr int kControllerDpadLeft = 13;
constexpr int kControllerDpadRight = 14;

}  // namespace

int KeyCodeFromKeysym(int keysym) {
  // Symbols from 128 up are the window system's own numbering (scancode
  // based), not characters.
  if (keysym <= 0 || keysym >= 128) return 0;
  if (keysym >= 'a' && keysym <= 'z') return keysym - 'a' + 'A';
  return keysym;
}

int NavigationKeyFromKeysym(int keysym) {
  switch (keysym) {
    case kScancodeKey | kScancodeUp: return kKeyUp;
    case kScancodeKey | kScancodeDown: return kKeyDown;
    case kScancodeKey | kScancodeLeft: return kKeyLeft;
    case kScancodeKey | kScancodeRight: return kKeyRight;
    case kScancodeKey | kScancodeHome: return kKeyHome;
    case kScancodeKey | kScancodeEnd: return kKeyEnd;
    case kScancodeKey | kScancodeKeypadEnter: return kKeyKeypadEnter;
    default: return 0;
  }
}

namespace {

// With NumLock off the keypad's digits are the arrows, Home and End printed
// under them; with it on they type digits, which the program reads nowhere.
int KeypadNavigationKey(int keysym, bool numLock) {
  if (numLock) return 0;
  switch (keysym) {
    case kScancodeKey | kScancodeKeypad8: return kKeyUp;
    case kScancodeKey | kScancodeKeypad2: return kKeyDown;
    case kScancodeKey | kScancodeKeypad4: return kKeyLeft;
    case kScancodeKey | kScancodeKeypad6: return kKeyRight;
    case kScancodeKey | kScancodeKeypad7: return kKeyHome;
    case kScancodeKey | kScancodeKeypad1: return kKeyEnd;
    default: return 0;
  }
}

// The letter printed on the key in this place of a US keyboard; 0 elsewhere.
int LetterInPlace(int scancode) {
  return scancode >= kScancodeA && scancode <= kScancodeZ ? 'A' + (scancode - kScancodeA) : 0;
}

}  // namespace

int ProgramKeyCode(int keysym, int scancode, bool numLock, LayoutTypes layoutTypes) {
  const int typed = KeyCodeFromKeysym(keysym);
  if (typed >= 'A' && typed <= 'Z') return typed;
  const int placed = LetterInPlace(scancode);
  if (placed != 0 && !layoutTypes(placed - 'A' + 'a')) return placed;
  if (typed != 0) return typed;
  if (const int keypad = KeypadNavigationKey(keysym, numLock)) return keypad;
  return NavigationKeyFromKeysym(keysym);
}

int ButtonFromMouseButton(int button) {
  switch (button) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return 0;
  }
}

int PadCodeFromControllerButton(int button) {
  switch (button) {
    case kControllerA: return kPadA;
    case kControllerB: return kPadB;
    case kControllerY: return kPadY;
    case kControllerBack: return kPadBack;
    case kControllerDpadUp: return kPadUp;
    case kControllerDpadDown: return kPadDown;
    case kControllerDpadLeft: return kPadLeft;
    case kControllerDpadRight: return kPadRight;
    default: return 0;
  }
}

bool TogglesFullscreen(int keysym, bool altHeld) {
  if (keysym == (kScancodeKey | kScancodeF11)) return true;
  return altHeld && (keysym == kKeysymReturn || keysym == (kScancodeKey | kScancodeKeypadEnter));
}

bool ButtonTogglesFullscreen(int button) { return button == kControllerStart; }

}  // namespace platform
