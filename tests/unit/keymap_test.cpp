// The key and mouse button numbering between SDL and the program's codes.
// Raw numbers stand for SDL's, so the test needs no SDL.
#include "platform/core/keymap.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

// Runs tables of raw SDL numbers through the functions that translate keys and buttons, and
// compares the codes that come back. KeyCodeFromKeysym is given the key symbol alone, while
// ProgramKeyCode also gets the scancode, the NumLock state and a function that answers for the
// layout. In both, 0 means the key has no code in the program. The last two tests cover mouse
// buttons and the inputs that toggle fullscreen. The tests share only the layout functions, which
// keep no state, so they can run in any order.
TEST(KeyCodeFromKeysym, MapsTheKeysTheProgramKnows) {
  struct Case {
    int keysym;
    int code;
  };
  const Case cases[] = {
      {27, platform::kKeyEscape},
      {'h', platform::kKeyH},  // the symbol of H is lower case with or without shift
      {'a', 'A'},
      {'z', 'Z'},
      {' ', ' '},
      {'0', '0'},
      {'\r', '\r'},
      {127, 127},  // delete: the last symbol that is a character
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::KeyCodeFromKeysym(c.keysym), c.code) << "keysym " << c.keysym;
}

// The ignored values sit around the edges of the accepted range: 128 is one past the last
// character symbol. -1 has every bit set, bit 30 included, and guards against a check that tests
// only the upper bound.
TEST(KeyCodeFromKeysym, IgnoresKeysWithoutACode) {
  const int ignored[] = {
      0,                         // unknown
      128,
      (1 << 30) | 58,            // F1: scancode-based symbols carry bit 30
      (1 << 30) | 82,            // up arrow
      (1 << 30) | 225,           // left shift
      -1,
  };
  for (int keysym : ignored)
    EXPECT_EQ(platform::KeyCodeFromKeysym(keysym), 0) << "keysym " << keysym;
}

// Layouts as SDL's key map answers for them: which lower-case letters some
// key of the layout types.
bool UsTypes(int keysym) { return keysym >= 'a' && keysym <= 'z'; }
// Answers no for every letter, so each letter key has to be placed by its scancode. The Greek case
// uses it too.
bool RussianTypes(int) { return false; }
// Types every Latin letter but h, which separates a layout lacking one letter from a layout
// lacking them all.
bool NoHTypes(int keysym) { return UsTypes(keysym) && keysym != 'h'; }

// SDL scancodes number the letters from A = 4 to Z = 29, so a place gives a letter by its distance
// from 4: 11 is 7 past A, which is H, and 7 is 3 past A, which is D. Scancode 51 lies outside that
// range and gives 0. The place counts only when the layout types that letter nowhere; otherwise
// Dvorak would have two H keys.
TEST(ProgramKeyCode, LettersByWhatTheyTypeElseByTheirPlaceAndTheKeypadByNumLock) {
  constexpr int kScancodeKey = 1 << 30;
  constexpr int kScancodeH = 11;
  constexpr int kScancodeJ = 13;
  constexpr int kScancodeD = 7;
  constexpr int kScancodeSemicolon = 51;
  constexpr int kScancodeF1 = 58;
  constexpr int kCyrillicEr = 0x440;   // what the H key types on a Russian layout
  constexpr int kGreekEta = 0x3B7;     // and on a Greek one
  // Builds the symbol SDL gives a key that types no character: bit 30 set over the scancode. The
  // main Up arrow and F1 rows use it as well as the keypad rows.
  const auto keypad = [](int scancode) { return kScancodeKey | scancode; };
  struct Case {
    const char* name;
    int keysym;
    int scancode;
    bool numLock;
    platform::LayoutTypes layout;
    int code;
  };
  const Case cases[] = {
      {"US: H types h", 'h', kScancodeH, false, UsTypes, platform::kKeyH},
      {"Dvorak: the key that types h is H", 'h', kScancodeJ, false, UsTypes, platform::kKeyH},
      {"Dvorak: the key in H's place types d", 'd', kScancodeH, false, UsTypes, 'D'},
      {"Russian: the key in H's place", kCyrillicEr, kScancodeH, false, RussianTypes,
       platform::kKeyH},
      {"Greek: the key in H's place", kGreekEta, kScancodeH, false, RussianTypes,
       platform::kKeyH},
      {"Russian: any letter by its place", 0x444, kScancodeD, false, RussianTypes, 'D'},
      {"no h anywhere: H's place, whatever it types", ';', kScancodeH, false, NoHTypes,
       platform::kKeyH},
      {"a letter's own key types it: no second H", 'd', kScancodeD, false, NoHTypes, 'D'},
      {"Russian: a non-letter keeps its symbol", ' ', 44, false, RussianTypes, ' '},
      {"Russian: a character off the letters is nothing", 0x436, kScancodeSemicolon, false,
       RussianTypes, 0},
      {"a non-Latin character on a Latin layout is nothing", kCyrillicEr, kScancodeH, false,
       UsTypes, 0},
      {"keypad 8, NumLock off: Up", keypad(96), 96, false, UsTypes, platform::kKeyUp},
      {"keypad 2, NumLock off: Down", keypad(90), 90, false, UsTypes, platform::kKeyDown},
      {"keypad 4, NumLock off: Left", keypad(92), 92, false, UsTypes, platform::kKeyLeft},
      {"keypad 6, NumLock off: Right", keypad(94), 94, false, UsTypes, platform::kKeyRight},
      {"keypad 7, NumLock off: Home", keypad(95), 95, false, UsTypes, platform::kKeyHome},
      {"keypad 1, NumLock off: End", keypad(89), 89, false, UsTypes, platform::kKeyEnd},
      {"keypad 8, NumLock on: a digit, nothing", keypad(96), 96, true, UsTypes, 0},
      {"keypad 1, NumLock on: a digit, nothing", keypad(89), 89, true, UsTypes, 0},
      {"keypad 5: nothing either way", keypad(93), 93, false, UsTypes, 0},
      {"keypad Enter whatever NumLock", keypad(88), 88, true, UsTypes,
       platform::kKeyKeypadEnter},
      {"the main Up", keypad(82), 82, true, UsTypes, platform::kKeyUp},
      {"F1: nothing", keypad(kScancodeF1), kScancodeF1, false, RussianTypes, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ProgramKeyCode(c.keysym, c.scancode, c.numLock, c.layout), c.code)
        << c.name;
  }
}

// SDL counts left 1, middle 2, right 3, while the program has right as 2 and middle as 3. Numbers
// outside these three give 0.
TEST(ButtonFromMouseButton, SwapsMiddleAndRight) {
  EXPECT_EQ(platform::ButtonFromMouseButton(1), platform::kMouseLeft);
  EXPECT_EQ(platform::ButtonFromMouseButton(3), 2);
  EXPECT_EQ(platform::ButtonFromMouseButton(2), 3);
  for (int other : {0, 4, 5})
    EXPECT_EQ(platform::ButtonFromMouseButton(other), 0) << "button " << other;
}

TEST(TogglesFullscreen, F11AnyTimeAndEnterOnlyWithAlt) {
  constexpr int kF11 = (1 << 30) | 68;
  constexpr int kKeypadEnter = (1 << 30) | 88;
  struct Case {
    int keysym;
    bool alt;
    bool toggles;
  };
  // F11 toggles with or without Alt, but both Enter keys need it, since Enter alone must still
  // reach the menu. Alt with F shows that Alt by itself is not enough.
  const Case cases[] = {
      {kF11, false, true},          {kF11, true, true},
      {'\r', true, true},           {kKeypadEnter, true, true},
      {'\r', false, false},         {kKeypadEnter, false, false},  // the menu's own Enter keys
      {(1 << 30) | 67, false, false},  // F10
      {'f', true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::TogglesFullscreen(c.keysym, c.alt), c.toggles)
        << "keysym " << c.keysym << (c.alt ? " with Alt" : "");
  }
  EXPECT_TRUE(platform::ButtonTogglesFullscreen(6));  // Start
  // The neighbours 5 and 7 are included so that an off-by-one in the Start number fails here.
  for (int other : {0, 1, 4, 5, 7, 11})
    EXPECT_FALSE(platform::ButtonTogglesFullscreen(other)) << "button " << other;
}

}  // namespace
