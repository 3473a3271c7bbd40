// The pixel-exact overlap test of two placed pictures. Only the rows and
// columns that both outlines cover are visited, so the pointer test (a
// button against one pixel) costs a single sample of each picture.
#include "rules/overlap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "rules/quad.h"

namespace platform {
namespace {

// Keeps float-to-int conversions defined for absurd scales or positions.
constexpr float kFarAway = 1.0e9f;

// A picture as placed on screen: its outline and what maps screen points back.
struct Placed {
  const Image* image = nullptr;
  Quad outline = {};  // corners in order around the outline
  float left = 0, top = 0, right = 0, bottom = 0;
  float originX = 0, originY = 0;
  Turn turn;
  float scaleX = 1, scaleY = 1;
  float handleX = 0, handleY = 0;
  bool empty = true;
};

// The outline is the renderer's quad for the same placement, so a pointer
// over a drawn pixel is over the tested one too.
Placed Place(const Placement& placement) {
  const PictureData& picture = *placement.picture;
  Placed placed;
  placed.image = &picture.image;
  placed.originX = placement.x;
  placed.originY = placement.y;
  placed.scaleX = placement.scaleX;
  placed.scaleY = placement.scaleY;
  placed.handleX = picture.handleX;
  placed.handleY = picture.handleY;
  placed.turn = TurnOf(placement.rotation);
  placed.outline = PlaceBox(static_cast<float>(picture.image.width),
                            static_cast<float>(picture.image.height), picture.handleX,
                            picture.handleY, placement.x, placement.y, placement.scaleX,
                            placement.scaleY, placement.rotation);
  const Quad& outline = placed.outline;
  placed.left = std::min({outline.x[0], outline.x[1], outline.x[2], outline.x[3]});
  placed.right = std::max({outline.x[0], outline.x[1], outline.x[2], outline.x[3]});
  placed.top = std::min({outline.y[0], outline.y[1], outline.y[2], outline.y[3]});
  placed.bottom = std::max({outline.y[0], outline.y[1], outline.y[2], outline.y[3]});
  placed.empty = picture.image.width <= 0 || picture.image.height <= 0 ||
                 placed.scaleX == 0 || placed.scaleY == 0;
  return placed;
}

bool BoxesApart(const Placed& a, const Placed& b) {
  return a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top;
}

int Trunc(float value) { return static_cast<int>(std::clamp(value, -kFarAway, kFarAway)); }

// Screen columns [begin, end) covered on one row.
struct Span {
  int begin, end;
};

// The outline's horizontal extent within the row's band of the screen,
// clipped to the outline's own top and bottom; for an unturned picture that
// is exactly its box.
Span RowSpan(const Placed& placed, int row) {
  const float bandTop = std::max(static_cast<float>(row), placed.top);
  const float bandBottom = std::min(static_cast<float>(row + 1), placed.bottom);
  float low = std::numeric_limits<float>::infinity();
  float high = -low;
  const Quad& outline = placed.outline;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float px = outline.x[i], py = outline.y[i];
    const float qx = outline.x[j], qy = outline.y[j];
    if (std::max(py, qy) < bandTop || std::min(py, qy) > bandBottom) continue;
    float from = 0, to = 1;
    if (py != qy) {
      from = std::clamp((bandTop - py) / (qy - py), 0.0f, 1.0f);
      to = std::clamp((bandBottom - py) / (qy - py), 0.0f, 1.0f);
    }
    for (const float t : {from, to}) {
      const float x = px + t * (qx - px);
      low = std::min(low, x);
      high = std::max(high, x);
    }
  }
  if (low > high) return {0, 0};
  return {Trunc(low), Trunc(high)};
}

// The picture pixel nearest to a mapped coordinate: the one containing it,
// or the nearest edge pixel for a point just outside the picture.
int NearestPixel(float coordinate, int size) {
  const float index = std::floor(coordinate);
  if (index < 0) return 0;
  if (index >= static_cast<float>(size)) return size - 1;
  return static_cast<int>(index);
}

bool SolidAt(const Placed& placed, int column, int row) {
  const Image& image = *placed.image;
  if (!image.hasAlpha) return true;
  const float dx = static_cast<float>(column) + 0.5f - placed.originX;
  const float dy = static_cast<float>(row) + 0.5f - placed.originY;
  const float alongX = dx * placed.turn.cosine + dy * placed.turn.sine;
  const float alongY = dy * placed.turn.cosine - dx * placed.turn.sine;
  const int x = NearestPixel(alongX / placed.scaleX + placed.handleX, image.width);
  const int y = NearestPixel(alongY / placed.scaleY + placed.handleY, image.height);
  return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] >= 128;
}

}  // namespace

bool PicturesOverlap(const Placement& a, const Placement& b) {
  assert(a.picture && b.picture && "PicturesOverlap: both placements need a picture");
  if (!a.picture || !b.picture) return false;
  // Pictures have a single frame, so the frame numbers select nothing.
  const Placed first = Place(a);
  const Placed second = Place(b);
  if (first.empty || second.empty || BoxesApart(first, second)) return false;
  const int rowBegin = std::max(Trunc(first.top), Trunc(second.top));
  const int rowEnd = std::min(Trunc(first.bottom), Trunc(second.bottom));
  for (int row = rowBegin; row < rowEnd; ++row) {
    const Span spanA = RowSpan(first, row);
    const Span spanB = RowSpan(second, row);
    const int columnEnd = std::min(spanA.end, spanB.end);
    for (int column = std::max(spanA.begin, spanB.begin); column < columnEnd; ++column) {
      if (SolidAt(first, column, row) && SolidAt(second, column, row)) return true;
    }
  }
  return false;
}

}  // namespace platform
