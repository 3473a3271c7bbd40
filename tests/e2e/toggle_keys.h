// The keys that toggle fullscreen, as the tests press them with XTest, and
// a look-up in an atom list: shared by the tests under a window manager and
// the test without one. Knows nothing of the menu's screen.
#pragma once

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

struct ToggleKeys {
  const char* name;
  std::vector<KeySym> held;  // pressed first and released last
  KeySym key;
};

inline const ToggleKeys kToggles[] = {
    {"F11", {}, XK_F11},
    {"Alt+Return", {XK_Alt_L}, XK_Return},
    {"Alt+keypad Enter", {XK_Alt_L}, XK_KP_Enter},
};

// Presses the keys, then leaves the program a tenth of a second before the
// next press, as a person would.
inline void PressToggle(Display* display, const ToggleKeys& keys) {
  for (KeySym held : keys.held) PressKey(display, held);
  TapKey(display, keys.key);
  for (KeySym held : keys.held) ReleaseKey(display, held);
  std::this_thread::sleep_for(Ms(100));
}

inline bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace e2e
