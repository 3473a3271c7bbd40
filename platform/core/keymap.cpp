// The window system's key and button numbers turned into the codes the
// program polls with. Plain integers: the event pump does the SDL side.
#include "platform/core/keymap.h"

namespace platform {

int KeyCodeFromKeysym(int keysym) {
  // Symbols from 128 up are the window system's own numbering (scancode
  // based), not characters.
  if (keysym <= 0 || keysym >= 128) return 0;
  if (keysym >= 'a' && keysym <= 'z') return keysym - 'a' + 'A';
  return keysym;
}

int ButtonFromMouseButton(int button) {
  switch (button) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return 0;
  }
}

}  // namespace platform
