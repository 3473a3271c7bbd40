// Drawing as the menu sees it: a drawing state (colour, alpha, blend, scale,
// rotation, font) and operations that draw with it, in drawing-area pixels
// (x to the right, y down, (0, 0) the top-left corner). Where the drawing
// goes, and how it reaches the window, is the platform's business.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/font.h"
#include "platform/picture.h"

namespace platform {

// The blend mode that mixes by alpha, and the one the program sets.
constexpr int kBlendAlpha = 3;

// A colour, 0 to 255 a channel.
struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

void SetColor(int red, int green, int blue);
void SetColor(Colour colour);
void SetAlpha(float alpha);
void SetBlend(int mode);
void SetScale(float x, float y);
float ScaleX();
float ScaleY();
void SetRotation(float degrees);
float Rotation();
// None selects the built-in fallback font.
void SetFont(const Font& font);

void DrawPicture(const Picture& picture, float x, float y, int frame);
void DrawRect(float x, float y, float width, float height);
void DrawText(std::string_view utf8, float x, float y);

// Whole pixels in the current font, unaffected by the scale.
int TextWidth(std::string_view utf8);
int TextHeight(std::string_view utf8);

// The overlap test on two placed pictures: 1 when a screen pixel is covered
// by a solid pixel of both, else 0. Reads neither the drawing state nor the
// drawing target.
int PicturesCollide(const Placement& a, const Placement& b);

}  // namespace platform
