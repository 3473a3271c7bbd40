// The key and mouse button numbering between SDL and the program's codes.
// Raw numbers stand for SDL's, so the test needs no SDL.
#include "platform/core/keymap.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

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
  for (int other : {0, 1, 4, 5, 7, 11})
    EXPECT_FALSE(platform::ButtonTogglesFullscreen(other)) << "button " << other;
}

}  // namespace
