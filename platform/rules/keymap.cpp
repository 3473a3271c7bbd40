// The key rules on plain values; SDL's numbers are read in
// platform/sdl/keymap_sdl.cpp.
#include "rules/keymap.h"

#include "platform/input.h"

namespace platform {
namespace {

// A character below 128 is its own code, a letter its upper-case one;
// anything beyond ASCII the program reads nowhere.
int CharacterCode(int typed) {
  if (typed <= 0 || typed >= 128) return 0;
  if (typed >= 'a' && typed <= 'z') return typed - 'a' + 'A';
  return typed;
}

}  // namespace

int ProgramKeyCode(const KeyPress& press, LayoutTypes layoutTypes) {
  const int typed = CharacterCode(press.typed);
  if (typed >= 'A' && typed <= 'Z') return typed;
  const int placed = press.placeLetter;
  if (placed != 0 && !layoutTypes(placed - 'A' + 'a')) return placed;
  if (typed != 0) return typed;
  // With NumLock on the keypad's digits type digits, which the program reads
  // nowhere.
  if (!press.numLock && press.keypadNavigation != 0) return press.keypadNavigation;
  return press.navigation;
}

bool TogglesFullscreen(const KeyPress& press) {
  if (press.f11) return true;
  return press.alt && (press.typed == kKeyReturn || press.navigation == kKeyKeypadEnter);
}

}  // namespace platform
