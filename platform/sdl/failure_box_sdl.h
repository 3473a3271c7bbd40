// The program's own start-up failure box in a window of its own, for when
// SDL's box cannot be shown.
#pragma once

#include <string>

namespace platform {

// Shows the message in a plain window titled `title` until a person
// dismisses it: Return, Enter, Space or Esc, a click on its button, or
// closing a window. False, at once, when the window cannot be made.
bool ShowOwnFailureBox(const std::string& title, const std::string& message);

// The widest line of a failure box on the screen the menu's window is on
// (the first display before it opens), as core/failure_box.h's
// FailureTextWidth gives it.
int FailureTextWidthOnScreen();

}  // namespace platform
