// The program's own box for a start-up failure, for displays where the
// system's cannot be shown (SDL's X11 box needs the X server's core fonts):
// its picture, drawn in software with the built-in font, and where its
// button is. Pure pixels; the SDL side puts the picture in a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/font_data.h"
#include "backend/picture_data.h"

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

// The widest line of a failure message, in pixels of the built-in font
// (8 a character), for a screen whose usable part is `usableWidth` pixels
// wide (0 or less: not known): sixty characters, fewer where a box of
// them with its margins would not fit, and never fewer than ten (a word
// longer than that is cut, not lost).
int FailureTextWidth(int usableWidth);

// The message broken at spaces into lines of at most `textWidth` pixels of
// the built-in font, joined by newlines: for a system's box, which breaks
// lines only there (SDL's X11 box would otherwise show the message in one
// line as wide as it is, its middle on the screen and both ends beyond).
std::string BreakIntoLines(std::string_view message, int textWidth);

// The message in lines of at most `maxWidth` pixels above an OK button.
FailureBox DrawFailureBox(std::string_view message, int maxWidth = FailureTextWidth(0));

// The box at a whole scale (1 or more), as the desktop's density asks: each
// pixel made scale x scale, the button's place and size with it.
FailureBox ScaleFailureBox(const FailureBox& box, int scale);

}  // namespace platform
