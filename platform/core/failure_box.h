// The program's own box for a start-up failure, for displays where the
// system's cannot be shown (SDL's X11 box needs the X server's core fonts):
// its picture, drawn in software with the built-in font, and where its
// button is. Pure pixels; the SDL side puts the picture in a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/font_data.h"
#include "platform/backend/picture_data.h"

namespace platform {

struct FailureBox {
  Image picture;  // opaque RGBA, exactly the window's size
  int buttonLeft = 0;
  int buttonTop = 0;
  int buttonWidth = 0;
  int buttonHeight = 0;

  // Whether a point of the picture (in pixels) is on the button.
  bool InButton(int x, int y) const;
};

// Lines no wider than maxWidth pixels in `font`, broken at spaces; a word
// wider than a line is cut where it overflows. Never empty.
std::vector<std::string> WrapText(const FontData& font, std::string_view text, int maxWidth);

// The message in lines of at most about sixty characters above an OK button.
FailureBox DrawFailureBox(std::string_view message);

// The box at a whole scale (1 or more), as the desktop's density asks: each
// pixel made scale x scale, the button's place and size with it.
FailureBox ScaleFailureBox(const FailureBox& box, int scale);

}  // namespace platform
