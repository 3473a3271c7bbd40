// A frame as a list of drawing records, each with the pixels it can touch,
// and the comparison of two such lists that finds the pixels which differ.
// Pure: no SDL, no OpenGL; the scene (scene.cpp) uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/draw_target.h"

namespace platform {

struct DrawRecord {
  enum class Kind { kPicture, kRect, kText };
  Kind kind = Kind::kRect;
  // Kept alive while the record is, so that a later picture or font at the
  // same address never passes for this one.
  std::shared_ptr<const PictureData> picture;
  std::uint64_t pictureVersion = 0;
  std::shared_ptr<const FontData> font;
  std::string text;
  float x = 0, y = 0, width = 0, height = 0;
  int frame = 0;
  DrawState state;
  PixelRect bounds;  // every pixel the drawing can touch, clipped to the screen
};

// One drawing operation as it was called, owning nothing: what a frame that
// repeats the screen is compared by, draw by draw, before anything of it
// is recorded.
struct Drawing {
  DrawRecord::Kind kind = DrawRecord::Kind::kRect;
  const PictureData* picture = nullptr;
  std::uint64_t pictureVersion = 0;
  const FontData* font = nullptr;
  std::string_view text;
  float x = 0, y = 0, width = 0, height = 0;
  int frame = 0;
  DrawState state;
};

Drawing ViewOf(const DrawRecord& record);

// Draws the same pixels: the same thing drawn in the same state.
bool SameDrawing(const Drawing& a, const Drawing& b);

// Hands the drawing to a target, as the operation it was.
void DrawOn(DrawTarget& target, const Drawing& drawing);

// Every pixel of a screen of the given size that the record can touch: the
// placed quad's extent, padded by one pixel for filtered pictures (a
// bilinear sample at a fractional position reaches the next texel) and for
// rounding. Text covers the extent of its glyphs.
PixelRect BoundsOf(const DrawRecord& record, int screenWidth, int screenHeight);

// The pixels where the screen drawn by `next` over the one drawn by `shown`
// can differ from it, as rectangles that do not overlap: the common leading
// and trailing records are skipped, and every record between them, in
// either list, adds its bounds. Overlapping or touching rectangles are
// merged, so redrawing each once draws every pixel once.
std::vector<PixelRect> ChangedArea(std::span<const DrawRecord> shown,
                                   std::span<const DrawRecord> next);

// Merges rectangles that overlap or touch until none do; drops empty ones.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects);

bool Intersects(const PixelRect& a, const PixelRect& b);

}  // namespace platform
