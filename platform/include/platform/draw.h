// Drawing as the menu sees it: a drawing state (colour, alpha, blend, scale,
// rotation, font) and operations that draw with it, in drawing-area pixels
// (x to the right, y down, (0, 0) the top-left corner of the window's
// drawing area). Where the drawing goes, and how it reaches the window, is
// the platform's business (it may skip what would look the same as on the
// screen; window.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/font.h"
#include "platform/picture.h"

namespace platform {

// The blend mode that mixes by the drawn alpha, and the one the program
// sets. Any other mode draws solid, ignoring alpha.
constexpr int kBlendAlpha = 3;

// A colour, 0 to 255 a channel.
struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The colour that rectangles and text are drawn in and that pictures are
// multiplied by (white leaves them as they are). Channels 0 to 255; values
// outside are clamped. White until set.
void SetColor(int red, int green, int blue);
void SetColor(Colour colour);
// Opacity of everything drawn, 0 to 1 (clamped; not a number counts as 0).
// Kept as a byte and truncated: 0.15 becomes 38 of 255. 1 until set.
void SetAlpha(float alpha);
// kBlendAlpha or solid (any other value). kBlendAlpha until set.
void SetBlend(int mode);
// Factors for width and height (1 is unscaled): a picture is stretched about
// its handle, a rectangle from its top-left corner, text from its line box's
// top-left corner. TextWidth and TextHeight ignore the scale.
void SetScale(float x, float y);
float ScaleX();
float ScaleY();
// Degrees, clockwise on the screen, about the picture's handle; pictures
// only (rectangles and text are never turned). 0 until set.
void SetRotation(float degrees);
float Rotation();
// Text is drawn and measured in this font from now on; the drawing state
// keeps a share of it until the next SetFont. None selects the built-in
// fallback font (fixed 8 x 16 cells, ASCII only), which is also the start.
void SetFont(const Font& font);

// Draws the picture with its handle on (x, y). Frame 0 is the only frame.
// None is a programmer error (asserted); it draws nothing.
void DrawPicture(const Picture& picture, float x, float y, int frame);
// Fills width x height pixels from the top-left corner (x, y) in the colour
// and alpha.
void DrawRect(float x, float y, float width, float height);
// Draws UTF-8 text with the top-left corner of its line box at (x, y).
// Characters the font has no glyph for draw nothing and take no room;
// malformed bytes read as U+FFFD, which the menu's fonts have no glyph for.
void DrawText(std::string_view utf8, float x, float y);

// The text's width in the current font: whole pixels, the sum of its glyphs'
// advances, 0 for empty text.
int TextWidth(std::string_view utf8);
// The current font's line height in whole pixels, whatever the text.
int TextHeight(std::string_view utf8);

// The overlap test on two placed pictures (picture.h): 1 when some screen
// pixel is covered by a solid pixel (alpha 128 or more) of both, else 0.
// Exact to the pixel; reads neither the drawing state nor what was drawn. A
// placement without a picture is a programmer error (asserted); it gives 0.
int PicturesCollide(const Placement& a, const Placement& b);

}  // namespace platform
