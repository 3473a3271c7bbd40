// The drawing layer's backend face: the draw target that receives finished
// drawing operations (SDL's renderer in the program, a recorder in
// tests, and the layer that passes on only what changed), and the state a
// target is handed. The menu draws through platform/draw.h only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "backend/font_data.h"
#include "backend/picture_data.h"
#include "platform/draw.h"

namespace platform {

// A rectangle of whole drawing-area pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  bool operator==(const PixelRect&) const = default;
};

// Everything a drawing operation needs from the state, captured when it is called.
struct DrawState {
  std::uint8_t red = 255, green = 255, blue = 255;
  std::uint8_t alpha = 255;  // kept as a byte, truncated: 0.15 becomes 38
  int blend = kBlendAlpha;
  float scaleX = 1, scaleY = 1;
  float rotation = 0;  // degrees
  // A picture's handle as it was when the picture was drawn (the program
  // may move it right after), in picture pixels; 0 for rectangles and text.
  float handleX = 0, handleY = 0;
  bool operator==(const DrawState&) const = default;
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
  // Later drawing reaches only this rectangle, until the next ClipTo or
  // Present. A target that cannot clip may draw more, never less.
  virtual void ClipTo(const PixelRect& /*rect*/) {}
  // Whether what it drew stays between presents (a window's own surface),
  // so that a frame may be drawn over the last where it changed; one that
  // keeps nothing (a GPU's back buffer) is given every frame whole.
  virtual bool KeepsFrame() const { return true; }
  // Completes the frame's drawing ahead of its deadline, so that presenting
  // at the deadline only has to show it. False when the frame would look
  // like the one on the screen: it is then neither presented nor shown.
  virtual bool FinishDrawing() { return true; }
  // Shows the drawing target in the window and keeps it for the next frame.
  virtual void Present() = 0;
  // Shows only these rectangles of the drawing target: the rest of the
  // window already shows what the target holds there. A target that cannot
  // show part of a frame shows all of it.
  virtual void PresentRects(std::span<const PixelRect> /*rects*/) { Present(); }
};

// What the drawing operations of platform/draw.h draw into, and the frame's
// edge finishes and presents: the window's scene (platform/sdl/window.cpp),
// null while no window is open, which drops drawing. Bound at link time;
// tests link their own.
DrawTarget* SceneTarget();

// Back to white, alpha 1, blend 3, scale 1 x 1, rotation 0, fallback font.
void ResetDrawState();

const DrawState& CurrentDrawState();
// The font text is drawn in now: the one set, or the fallback font. The
// reference holds until the next SetFont or ResetDrawState.
const FontData& CurrentFont();

}  // namespace platform
