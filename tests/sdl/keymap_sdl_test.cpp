// SDL's key, mouse button and controller button numbers in the program's
// terms, as the event pump passes them on to the key rules (which
// tests/rules/keymap_test.cpp tests on plain values). Needs SDL, not a window.
#include "sdl/keymap_sdl.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"

namespace {

using platform::KeyPress;

// Checks three translations out of SDL's numbering, each from a table or short list of inputs: key
// events to KeyPress, mouse buttons, and controller buttons. Key events are built by hand with
// this helper, so no event queue is involved, and both sides of a key comparison go through
// Describe. An input with no meaning for the program is expected to give 0, or an empty KeyPress,
// rather than an error.
SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  // Value-initialised so that the field not set below is zero rather than indeterminate.
  SDL_Keysym key{};
  key.scancode = scancode;
  key.sym = sym;
  key.mod = mod;
  return key;
}

// Turns a KeyPress into text so that two can be compared with one EXPECT_EQ and a mismatch shows
// every field listed here. A field added to KeyPress goes unchecked until it is added here too.
std::string Describe(const KeyPress& press) {
  return "typed " + std::to_string(press.typed) + ", place " + std::to_string(press.placeLetter) +
         ", navigation " + std::to_string(press.navigation) + ", keypad " +
         std::to_string(press.keypadNavigation) + (press.f11 ? ", F11" : "") +
         (press.numLock ? ", NumLock" : "") + (press.alt ? ", Alt" : "");
}

// The scancode gives the key's place and the keycode what the layout types there, so the Russian
// rows keep place H while typing 0x440. Keys such as Up have SDL keycodes that are not characters,
// and their rows expect typed to stay 0.
TEST(KeyPressFromSdl, SaysWhatTheKeyTypesWhereItIsAndWhatItNavigates) {
  constexpr SDL_Keycode kCyrillicEr = 0x440;  // what the H key types on a Russian layout
  constexpr SDL_Keycode kCyrillicZhe = 0x436;
  struct Case {
    const char* name;
    SDL_Keysym key;
    KeyPress press;
  };
  // Fields a row leaves out keep their defaults, so each row also asserts what must not be set:
  // keypad 5 and F1 expect nothing at all, and Ctrl or Shift leaves no trace. Keypad digits fill
  // keypadNavigation, not navigation, and do so with NumLock on as well; the numLock flag is
  // reported beside it.
  const Case cases[] = {
      {"H", Key(SDL_SCANCODE_H, SDLK_h), {.typed = 'h', .placeLetter = 'H'}},
      {"shifted H", Key(SDL_SCANCODE_H, SDLK_h, KMOD_LSHIFT), {.typed = 'h', .placeLetter = 'H'}},
      {"Russian: the key in H's place", Key(SDL_SCANCODE_H, kCyrillicEr),
       {.typed = kCyrillicEr, .placeLetter = 'H'}},
      {"Z, the last letter's place", Key(SDL_SCANCODE_Z, SDLK_z), {.typed = 'z', .placeLetter = 'Z'}},
      {"Russian: a key in no letter's place", Key(SDL_SCANCODE_SEMICOLON, kCyrillicZhe),
       {.typed = kCyrillicZhe}},
      {"Esc", Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), {.typed = 27}},
      {"Return", Key(SDL_SCANCODE_RETURN, SDLK_RETURN), {.typed = '\r'}},
      {"Backspace", Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), {.typed = '\b'}},
      {"Up, NumLock on", Key(SDL_SCANCODE_UP, SDLK_UP, KMOD_NUM),
       {.navigation = platform::kKeyUp, .numLock = true}},
      {"Down", Key(SDL_SCANCODE_DOWN, SDLK_DOWN), {.navigation = platform::kKeyDown}},
      {"Left", Key(SDL_SCANCODE_LEFT, SDLK_LEFT), {.navigation = platform::kKeyLeft}},
      {"Right", Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), {.navigation = platform::kKeyRight}},
      {"Home", Key(SDL_SCANCODE_HOME, SDLK_HOME), {.navigation = platform::kKeyHome}},
      {"End", Key(SDL_SCANCODE_END, SDLK_END), {.navigation = platform::kKeyEnd}},
      {"keypad Enter", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
       {.navigation = platform::kKeyKeypadEnter}},
      {"keypad 8", Key(SDL_SCANCODE_KP_8, SDLK_KP_8), {.keypadNavigation = platform::kKeyUp}},
      {"keypad 2", Key(SDL_SCANCODE_KP_2, SDLK_KP_2), {.keypadNavigation = platform::kKeyDown}},
      {"keypad 4", Key(SDL_SCANCODE_KP_4, SDLK_KP_4), {.keypadNavigation = platform::kKeyLeft}},
      {"keypad 6", Key(SDL_SCANCODE_KP_6, SDLK_KP_6), {.keypadNavigation = platform::kKeyRight}},
      {"keypad 7", Key(SDL_SCANCODE_KP_7, SDLK_KP_7), {.keypadNavigation = platform::kKeyHome}},
      {"keypad 1", Key(SDL_SCANCODE_KP_1, SDLK_KP_1), {.keypadNavigation = platform::kKeyEnd}},
      {"keypad 8, NumLock on", Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM),
       {.keypadNavigation = platform::kKeyUp, .numLock = true}},
      {"keypad 5", Key(SDL_SCANCODE_KP_5, SDLK_KP_5), {}},
      {"F1", Key(SDL_SCANCODE_F1, SDLK_F1), {}},
      {"Ctrl+F11", Key(SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL), {.f11 = true}},
      {"left Alt+Return", Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT),
       {.typed = '\r', .alt = true}},
      {"right Alt+keypad Enter", Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT),
       {.navigation = platform::kKeyKeypadEnter, .alt = true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(platform::KeyPressFromSdl(c.key)), Describe(c.press)) << c.name;
  }
}

// SDL numbers the left button 1, the middle 2 and the right 3, so each is checked against its
// named constant rather than passed through.
TEST(ButtonFromMouseButton, SwapsMiddleAndRight) {
  EXPECT_EQ(platform::ButtonFromMouseButton(SDL_BUTTON_LEFT), platform::kMouseLeft);
  EXPECT_EQ(platform::ButtonFromMouseButton(SDL_BUTTON_RIGHT), platform::kMouseRight);
  EXPECT_EQ(platform::ButtonFromMouseButton(SDL_BUTTON_MIDDLE), platform::kMouseMiddle);
  // Zero and the two side buttons must map to 0, not to some neighbouring button's value.
  for (int other : {0, SDL_BUTTON_X1, SDL_BUTTON_X2})
    EXPECT_EQ(platform::ButtonFromMouseButton(other), 0) << "button " << other;
}

TEST(PadCodeFromControllerButton, TheButtonsTheMenuUsesHaveCodes) {
  struct Case {
    int button;
    int code;
  };
  // Zero means no pad code. Start is the row where both checks below matter: its code is 0, yet it
  // must toggle fullscreen.
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, platform::kPadA},
      {SDL_CONTROLLER_BUTTON_B, platform::kPadB},
      {SDL_CONTROLLER_BUTTON_X, 0},
      {SDL_CONTROLLER_BUTTON_Y, platform::kPadY},
      {SDL_CONTROLLER_BUTTON_BACK, platform::kPadBack},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
      {SDL_CONTROLLER_BUTTON_START, 0},  // the window's: fullscreen
      {SDL_CONTROLLER_BUTTON_DPAD_UP, platform::kPadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, platform::kPadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, platform::kPadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, platform::kPadRight},
      {SDL_CONTROLLER_BUTTON_INVALID, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PadCodeFromControllerButton(c.button), c.code) << "button " << c.button;
    // The expected value is computed from the button, so each row other than Start also proves
    // that its button does not toggle fullscreen.
    EXPECT_EQ(platform::ButtonTogglesFullscreen(c.button), c.button == SDL_CONTROLLER_BUTTON_START)
        << "button " << c.button;
  }
}

}  // namespace
