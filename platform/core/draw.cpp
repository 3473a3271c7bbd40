// The drawing state and the drawing operations that carry it to the target.
#include "platform/draw.h"

#include <cassert>

#include "backend/draw_target.h"
#include "rules/overlap.h"
#include "core/text_layout.h"

namespace platform {
namespace {

struct DrawingLayer {
  DrawState state;
  Font font;  // none selects the fallback font
};

DrawingLayer layer;

// More different texts than a screen shows: past this the widths are
// measured afresh, so a caller that measures ever new texts cannot grow it.
constexpr std::size_t kMaxMeasuredWidths = 256;

std::uint8_t ColourByte(int value) {
  if (value < 0) return 0;
  if (value > 255) return 255;
  return static_cast<std::uint8_t>(value);
}

DrawTarget* DrawingTarget() { return SceneTarget(); }

}  // namespace

void ResetDrawState() {
  layer.state = DrawState{};
  layer.font.reset();
}

void SetColor(int red, int green, int blue) {
  layer.state.red = ColourByte(red);
  layer.state.green = ColourByte(green);
  layer.state.blue = ColourByte(blue);
}

void SetColor(Colour colour) {
  layer.state.red = colour.red;
  layer.state.green = colour.green;
  layer.state.blue = colour.blue;
}

// Alpha is kept as a byte and truncated, so 0.15 becomes 38 of 255.
void SetAlpha(float alpha) {
  // Written as a negated test so that NaN also becomes 0; converting NaN to an integer would be
  // undefined.
  if (!(alpha > 0)) alpha = 0;
  if (alpha > 1) alpha = 1;
  layer.state.alpha = static_cast<std::uint8_t>(alpha * 255.0f);
}

void SetBlend(int mode) { layer.state.blend = mode; }

void SetScale(float x, float y) {
  layer.state.scaleX = x;
  layer.state.scaleY = y;
}

float ScaleX() { return layer.state.scaleX; }
float ScaleY() { return layer.state.scaleY; }
void SetRotation(float degrees) { layer.state.rotation = degrees; }
float Rotation() { return layer.state.rotation; }
// The menu sets the same font many times a frame; sharing it again would cost
// two atomic counts each time.
void SetFont(const Font& font) {
  if (layer.font != font) layer.font = font;
}
const DrawState& CurrentDrawState() { return layer.state; }
const FontData& CurrentFont() { return layer.font ? *layer.font : *FallbackFont(); }

void DrawPicture(const Picture& picture, float x, float y, int frame) {
  assert(picture && "drawing a picture that is none");
  if (!picture) return;
  DrawTarget* target = DrawingTarget();
  if (!target) return;
  // The handle is the picture's own, so it goes into a copy; written to the shared state, it would
  // leak into later rectangles and texts.
  DrawState state = layer.state;
  state.handleX = picture->handleX;
  state.handleY = picture->handleY;
  target->DrawPicture(*picture, frame, x, y, state);
}

void DrawRect(float x, float y, float width, float height) {
  if (DrawTarget* target = DrawingTarget()) target->FillRect(x, y, width, height, layer.state);
}

void DrawText(std::string_view utf8, float x, float y) {
  if (DrawTarget* target = DrawingTarget()) target->DrawText(CurrentFont(), utf8, x, y, layer.state);
}

int TextWidth(std::string_view utf8) {
  const FontData& font = CurrentFont();
  auto& widths = font.measuredWidths;
  if (const auto found = widths.find(utf8); found != widths.end()) return found->second;
  if (widths.size() >= kMaxMeasuredWidths) widths.clear();
  const int width = MeasureText(font, utf8);
  widths.emplace(utf8, width);
  return width;
}

int TextHeight(std::string_view) { return CurrentFont().lineHeight; }

int PicturesCollide(const Placement& a, const Placement& b) {
  assert(a.picture && b.picture && "overlap test with a picture that is none");
  if (!a.picture || !b.picture) return 0;
  return PicturesOverlap(a, b) ? 1 : 0;
}

}  // namespace platform
