// The drawing layer as the program sees it: a drawing state (colour, alpha,
// blend, scale, rotation, font) and drawing operations that carry that state
// to the current draw target. The target is the OpenGL renderer in the
// program and a recorder in tests; with no target, drawing does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/picture.h"

namespace platform {

constexpr int kBlendAlpha = 3;

// Everything a drawing operation needs from the state, captured when it is called.
struct DrawState {
  std::uint8_t red = 255, green = 255, blue = 255;
  std::uint8_t alpha = 255;  // kept as a byte, truncated: 0.15 becomes 38
  int blend = kBlendAlpha;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees
};

// Receives finished drawing operations. Positions are drawing-area pixels.
class DrawTarget {
 public:
  virtual ~DrawTarget() = default;
  // The picture's handle lands on (x, y); scale and rotation act about it.
  virtual void DrawPicture(const PictureData& picture, int frame, float x, float y,
                           const DrawState& state) = 0;
  // Filled from (x, y); the scale stretches it from there.
  virtual void FillRect(float x, float y, float width, float height, const DrawState& state) = 0;
  // (x, y) is the top-left corner of the line box; glyphs follow the scale.
  virtual void DrawText(const FontData& font, std::string_view utf8, float x, float y,
                        const DrawState& state) = 0;
  // Completes the frame's drawing ahead of its deadline, so that presenting
  // at the deadline only has to show it.
  virtual void FinishDrawing() {}
  // Shows the drawing target in the window and keeps it for the next frame.
  virtual void Present() = 0;
};

// Not owned; null drops drawing.
void SetDrawTarget(DrawTarget* target);
// Completes the current target's drawing, then shows its frame (nothing
// without a target).
void FinishDrawingTarget();
void PresentDrawTarget();

// While off, drawing operations leave the target alone; the drawing state and
// everything measured or tested still work, so a pass can compute what is
// under the pointer without drawing a frame that would look the same.
void SetDrawingEnabled(bool on);

// Back to white, alpha 1, blend 3, scale 1 x 1, rotation 0, fallback font.
void ResetDrawState();

void SetColor(int red, int green, int blue);
void SetAlpha(float alpha);
void SetBlend(int mode);
void SetScale(float x, float y);
float ScaleX();
float ScaleY();
void SetRotation(float degrees);
float Rotation();
// None selects the built-in fallback font.
void SetFont(const Font& font);
const DrawState& CurrentDrawState();
const FontData& CurrentFont();

void DrawPicture(const Picture& picture, float x, float y, int frame);
void DrawRect(float x, float y, float width, float height);
void DrawText(std::string_view utf8, float x, float y);

// Whole pixels in the current font, unaffected by the scale.
int TextWidth(std::string_view utf8);
int TextHeight(std::string_view utf8);

// The overlap test on two placed pictures (whole-pixel positions, frame,
// rotation, scale each). Leaves the drawing state as it was.
int PicturesCollide(const Picture& a, int ax, int ay, int aFrame, float aRotation, float aScaleX,
                    float aScaleY, const Picture& b, int bx, int by, int bFrame, float bRotation,
                    float bScaleX, float bScaleY);

}  // namespace platform
