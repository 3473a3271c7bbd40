// The drawing layer's backend face: the draw target that receives finished
// drawing operations (the OpenGL renderer in the program, a recorder in
// tests), the switch that keeps drawing from reaching it, and the state a
// target is handed. The menu draws through platform/draw.h only.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/backend/font_data.h"
#include "platform/backend/picture_data.h"
#include "platform/draw.h"

namespace platform {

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

// Not owned; it must outlive its use or be replaced first. Null drops drawing.
void SetDrawTarget(DrawTarget* target);
// Completes the current target's drawing, then shows its frame (nothing
// without a target).
void FinishDrawingTarget();
void PresentDrawTarget();

// While off, drawing operations leave the target alone; the drawing state and
// everything measured or tested still work, so a pass can compute what is
// under the pointer without drawing a frame that would look the same.
void SetDrawingEnabled(bool on);

// Back to white, alpha 1, blend 3, scale 1 x 1, rotation 0, fallback font,
// drawing on.
void ResetDrawState();

const DrawState& CurrentDrawState();
// The font text is drawn in now: the one set, or the fallback font. The
// reference holds until the next SetFont or ResetDrawState.
const FontData& CurrentFont();

}  // namespace platform
