// Drawing records, their bounds and the difference between two frames.
#include "core/frame_diff.h"

#include <algorithm>
#include <cmath>

#include "backend/picture_data.h"
#include "rules/quad.h"
#include "core/text_layout.h"

namespace platform {
namespace {

// Grows the box to hold the quad's corners.
void Extend(const Quad& quad, float& left, float& top, float& right, float& bottom) {
  for (int i = 0; i < 4; ++i) {
    // The running value stands first because std::min and std::max return their first argument
    // when the comparison fails, so a corner that is not a number leaves the box as it was.
    left = std::min(left, quad.x[i]);
    right = std::max(right, quad.x[i]);
    top = std::min(top, quad.y[i]);
    bottom = std::max(bottom, quad.y[i]);
  }
}

PixelRect Clipped(float left, float top, float right, float bottom, int pad, int width,
                  int height) {
  // Written with negations so that a comparison with NaN also ends here. A box that no corner has
  // extended still has left at +infinity and right at -infinity, and fails the same test.
  if (!(left <= right) || !(top <= bottom)) return {};  // nothing, or not a number
  auto whole = [](float value, int limit) {
    // Clamping comes before the cast because converting a float beyond int's range is undefined.
    // The limits lie one pixel outside the screen to offset a pad of 1: a shape far off the left
    // has its right side at -1, padded to 0, and so covers no column. A limit of 0 would make it
    // claim column 0.
    return static_cast<int>(std::clamp(value, -1.0f, static_cast<float>(limit) + 1.0f));
  };
  // Rounds outward, then pads: with a pad of 1, an extent from 10.5 to 14.5 becomes 9 to 16.
  PixelRect rect{whole(std::floor(left), width) - pad, whole(std::floor(top), height) - pad,
                 whole(std::ceil(right), width) + pad, whole(std::ceil(bottom), height) + pad};
  rect.x0 = std::max(rect.x0, 0);
  rect.y0 = std::max(rect.y0, 0);
  rect.x1 = std::min(rect.x1, width);
  rect.y1 = std::min(rect.y1, height);
  return rect.Empty() ? PixelRect{} : rect;
}

void TextExtent(const DrawRecord& record, float& left, float& top, float& right,
                float& bottom) {
  // Text without glyphs never calls Extend, so the caller's box stays inverted and Clipped turns
  // it into an empty rectangle.
  PlaceGlyphs(*record.font, record.text, record.x, record.y, record.state,
              [&](const Glyph&, const Quad& quad) { Extend(quad, left, top, right, bottom); });
}

// The result can cover pixels that neither input has: 0,0..2,2 with 2,2..4,4 gives 0,0..4,4.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
          std::max(a.y1, b.y1)};
}

// Unlike Intersects, a shared edge or corner counts: one rectangle ending at x 10 touches another
// starting at 10.
bool Touches(const PixelRect& a, const PixelRect& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

}  // namespace

// The view borrows the record's text, picture and font, so it must not outlive the record or a
// change to its text.
Drawing ViewOf(const DrawRecord& record) {
  return {record.kind, record.picture.get(), record.pictureVersion, record.font.get(),
          record.text, record.x, record.y, record.width, record.height, record.frame,
          record.state};
}

// Pictures and fonts are compared by address, and the version tells apart two contents of one
// picture. A NaN coordinate equals nothing, itself included, so such a record always counts as
// changed.
bool SameDrawing(const Drawing& a, const Drawing& b) {
  return a.kind == b.kind && a.picture == b.picture && a.pictureVersion == b.pictureVersion &&
         a.font == b.font && a.text == b.text && a.x == b.x && a.y == b.y &&
         a.width == b.width && a.height == b.height && a.frame == b.frame &&
         a.state == b.state;
}

void DrawOn(DrawTarget& target, const Drawing& drawing) {
  switch (drawing.kind) {
    case DrawRecord::Kind::kPicture:
      target.DrawPicture(*drawing.picture, drawing.frame, drawing.x, drawing.y, drawing.state);
      break;
    case DrawRecord::Kind::kRect:
      target.FillRect(drawing.x, drawing.y, drawing.width, drawing.height, drawing.state);
      break;
    case DrawRecord::Kind::kText:
      target.DrawText(*drawing.font, drawing.text, drawing.x, drawing.y, drawing.state);
      break;
  }
}

PixelRect BoundsOf(const DrawRecord& record, int screenWidth, int screenHeight) {
  const DrawState& state = record.state;
  // The box starts inside out, so the first corner sets all four sides.
  float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  switch (record.kind) {
    case DrawRecord::Kind::kPicture: {
      const Image& image = record.picture->image;
      Extend(PlaceBox(static_cast<float>(image.width), static_cast<float>(image.height),
                      state.handleX, state.handleY, record.x, record.y,
                      state.scaleX, state.scaleY, state.rotation),
             left, top, right, bottom);
      break;
    }
    case DrawRecord::Kind::kRect:
      // Handle and rotation are passed as zero here, so neither moves a rectangle's bounds.
      Extend(PlaceBox(record.width, record.height, 0, 0, record.x, record.y, state.scaleX,
                      state.scaleY, 0),
             left, top, right, bottom);
      // A rectangle with a negative size is drawn from its far corner.
      break;
    case DrawRecord::Kind::kText:
      TextExtent(record, left, top, right, bottom);
      break;
  }
  return Clipped(left, top, right, bottom, 1, screenWidth, screenHeight);
}

bool Intersects(const PixelRect& a, const PixelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects) {
  std::erase_if(rects, [](const PixelRect& rect) { return rect.Empty(); });
  // The scan restarts after each merge, since the grown rectangle may now reach one already passed
  // over. Each merge removes one entry, so the loop ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (!Touches(rects[i], rects[j])) continue;
        rects[i] = Union(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  return rects;
}

std::vector<PixelRect> ChangedArea(std::span<const DrawRecord> shown,
                                   std::span<const DrawRecord> next) {
  std::size_t lead = 0;
  while (lead < shown.size() && lead < next.size() && SameDrawing(ViewOf(shown[lead]), ViewOf(next[lead])))
    ++lead;
  std::size_t trail = 0;
  // Limiting the tail to what the lead left over keeps a record from being counted twice: with A
  // shown and A, A next, lead is 1 and trail stays 0, so the second A counts as new.
  while (trail < shown.size() - lead && trail < next.size() - lead &&
         SameDrawing(ViewOf(shown[shown.size() - 1 - trail]), ViewOf(next[next.size() - 1 - trail])))
    ++trail;
  std::vector<PixelRect> rects;
  // Lists of the same length are the same screen with some draws changed in
  // place (a tint, the pointer pixel): only those count.
  if (shown.size() == next.size()) {
    for (std::size_t i = lead; i < next.size() - trail; ++i) {
      if (SameDrawing(ViewOf(shown[i]), ViewOf(next[i]))) continue;
      // The old bounds are needed to repaint what the drawing uncovers, the new ones to show it
      // where it is now.
      rects.push_back(shown[i].bounds);
      rects.push_back(next[i].bounds);
    }
    return MergeRects(std::move(rects));
  }
  // With A, B, C shown and A, X, B, C next, lead is 1 and trail is 2, so only X adds its bounds.
  for (std::size_t i = lead; i < shown.size() - trail; ++i) rects.push_back(shown[i].bounds);
  for (std::size_t i = lead; i < next.size() - trail; ++i) rects.push_back(next[i].bounds);
  return MergeRects(std::move(rects));
}

}  // namespace platform
