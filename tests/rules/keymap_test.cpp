// The key rules on plain values: what a key press, as the window system
// reported it, means to the program. SDL's numbers for the same presses are
// tested with the SDL side (tests/sdl/keymap_sdl_test.cpp).
#include "rules/keymap.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

using platform::KeyPress;

// Layouts as SDL's key map answers for them: which lower-case letters some
// key of the layout types.
bool UsTypes(int character) { return character >= 'a' && character <= 'z'; }
bool RussianTypes(int) { return false; }
bool NoHTypes(int character) { return UsTypes(character) && character != 'h'; }

TEST(ProgramKeyCode, CharactersBelow128AreTheirOwnCodesLettersUpperCase) {
  struct Case {
    int typed;
    int code;
  };
  const Case cases[] = {
      {27, platform::kKeyEscape},
      {'h', platform::kKeyH},  // the symbol of H is lower case with or without shift
      {'a', 'A'},
      {'z', 'Z'},
      {'0', '0'},
      {'\b', platform::kKeyBackspace},
      {'\r', platform::kKeyReturn},
      {' ', platform::kKeySpace},
      {127, 127},  // delete: the last symbol that is a character
      {0, 0},      // a key that types nothing
      {128, 0},
      {0x440, 0},  // beyond ASCII
      {-1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ProgramKeyCode({.typed = c.typed}, UsTypes), c.code) << "typed " << c.typed;
  }
}

TEST(ProgramKeyCode, LettersByWhatTheyTypeElseByTheirPlaceAndTheKeypadByNumLock) {
  constexpr int kCyrillicEr = 0x440;  // what the H key types on a Russian layout
  constexpr int kGreekEta = 0x3B7;    // and on a Greek one
  struct Case {
    const char* name;
    KeyPress press;
    platform::LayoutTypes layout;
    int code;
  };
  const Case cases[] = {
      {"US: H types h", {.typed = 'h', .placeLetter = 'H'}, UsTypes, platform::kKeyH},
      {"Dvorak: the key that types h is H", {.typed = 'h', .placeLetter = 'J'}, UsTypes,
       platform::kKeyH},
      {"Dvorak: the key in H's place types d", {.typed = 'd', .placeLetter = 'H'}, UsTypes, 'D'},
      {"Russian: the key in H's place", {.typed = kCyrillicEr, .placeLetter = 'H'}, RussianTypes,
       platform::kKeyH},
      {"Greek: the key in H's place", {.typed = kGreekEta, .placeLetter = 'H'}, RussianTypes,
       platform::kKeyH},
      {"Russian: any letter by its place", {.typed = 0x444, .placeLetter = 'D'}, RussianTypes, 'D'},
      {"no h anywhere: H's place, whatever it types", {.typed = ';', .placeLetter = 'H'}, NoHTypes,
       platform::kKeyH},
      {"a letter's own key types it: no second H", {.typed = 'd', .placeLetter = 'D'}, NoHTypes,
       'D'},
      {"Russian: a non-letter keeps its symbol", {.typed = ' '}, RussianTypes, ' '},
      {"Russian: a character off the letters is nothing", {.typed = 0x436}, RussianTypes, 0},
      {"a non-Latin character on a Latin layout is nothing",
       {.typed = kCyrillicEr, .placeLetter = 'H'}, UsTypes, 0},
      {"a keypad digit, NumLock off: what it stands for",
       {.navigation = 0, .keypadNavigation = platform::kKeyHome}, UsTypes, platform::kKeyHome},
      {"a keypad digit, NumLock on: a digit, nothing",
       {.keypadNavigation = platform::kKeyUp, .numLock = true}, UsTypes, 0},
      {"keypad Enter whatever NumLock", {.navigation = platform::kKeyKeypadEnter, .numLock = true},
       UsTypes, platform::kKeyKeypadEnter},
      {"the main Up whatever NumLock", {.navigation = platform::kKeyUp, .numLock = true}, UsTypes,
       platform::kKeyUp},
      {"F11: the window's, no code", {.f11 = true}, UsTypes, 0},
      {"a key the program does not know", {}, RussianTypes, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ProgramKeyCode(c.press, c.layout), c.code) << c.name;
  }
}

TEST(TogglesFullscreen, F11AnyTimeAndEnterOnlyWithAlt) {
  struct Case {
    const char* name;
    KeyPress press;
    bool toggles;
  };
  const Case cases[] = {
      {"F11", {.f11 = true}, true},
      {"Alt+F11", {.f11 = true, .alt = true}, true},
      {"Alt+Return", {.typed = '\r', .alt = true}, true},
      {"Alt+keypad Enter", {.navigation = platform::kKeyKeypadEnter, .alt = true}, true},
      // The menu's own Enter keys.
      {"Return", {.typed = '\r'}, false},
      {"keypad Enter", {.navigation = platform::kKeyKeypadEnter}, false},
      {"Alt+F", {.typed = 'f', .placeLetter = 'F', .alt = true}, false},
      {"Alt+Up", {.navigation = platform::kKeyUp, .alt = true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::TogglesFullscreen(c.press), c.toggles) << c.name;
}

}  // namespace
