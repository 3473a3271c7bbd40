// Drawing by centre point, and the pointer hit test. Positions are floored for
// drawing and truncated for the test.
#include <cmath>

#include "menu.h"
#include "platform/draw.h"
#include "platform/input.h"

namespace {

// The hit test stretches the button down by a fifth of its height, whatever
// scale the button is drawn at.
constexpr float kTestScaleX = 1.0f;
constexpr float kTestScaleY = 1.2f;

}  // namespace

void DrawCentredText(const std::string& text, float x, float y) {
  const float left = x - static_cast<float>(platform::TextWidth(text)) * platform::ScaleX() / 2.0f;
  const float top = y - static_cast<float>(platform::TextHeight(text)) * platform::ScaleY() / 2.0f;
  platform::DrawText(text, std::floor(left), std::floor(top));
}

// The handle is set to the corner while drawing, so the scale stretches the
// picture from its corner and it stays centred at any scale.
void DrawCentredImage(const Picture& image, float x, float y, int frame) {
  const float handleX = platform::HandleX(image);
  const float handleY = platform::HandleY(image);
  platform::SetHandle(image, 0, 0);
  const float left = x - static_cast<float>(platform::PictureWidth(image)) * platform::ScaleX() / 2.0f;
  const float top = y - static_cast<float>(platform::PictureHeight(image)) * platform::ScaleY() / 2.0f;
  platform::DrawPicture(image, std::floor(left), std::floor(top), frame);
  platform::SetHandle(image, handleX, handleY);
}

void DrawCentredRect(float x, float y, float w, float h) {
  platform::DrawRect(std::floor(x - w / 2.0f), std::floor(y - h / 2.0f), w, h);
}

int IsMouseOver(const Picture& image, float x, float y, int centred) {
  int dx = 0;
  int dy = 0;
  if (centred != 0) {
    dx = -(platform::PictureWidth(image) / 2);
    dy = -(platform::PictureHeight(image) / 2);
  }
  const platform::Placement button{image.get(), std::trunc(x + static_cast<float>(dx)),
                                   std::trunc(y + static_cast<float>(dy)), 0, 0, kTestScaleX,
                                   kTestScaleY};
  const platform::Placement pointer{imgMousePixel.get(), static_cast<float>(platform::MouseX()),
                                    static_cast<float>(platform::MouseY())};
  return platform::PicturesCollide(button, pointer);
}
