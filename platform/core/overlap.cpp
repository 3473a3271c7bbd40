// The pixel-exact overlap test of two placed pictures. Only the rows and
// columns that both outlines cover are visited, so the pointer test (a
// button against one pixel) costs a single sample of each picture.
#include "platform/core/overlap.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace platform {
namespace {

// Keeps float-to-int conversions defined for absurd scales or positions.
constexpr float kFarAway = 1.0e9f;

struct Point {
  float x, y;
};

// A picture as placed on screen: its outline and what maps screen points back.
struct Placed {
  const Image* image = nullptr;
  Point corners[4] = {};  // in order around the outline
  float left = 0, top = 0, right = 0, bottom = 0;
  float originX = 0, originY = 0;
  float cosine = 1, sine = 0;
  float scaleX = 1, scaleY = 1;
  float handleX = 0, handleY = 0;
  bool empty = true;
};

// Quarter turns come out exact, so a picture turned by 90 degrees covers
// whole pixels just as an unturned one does.
void SineCosine(float degrees, float* sine, float* cosine) {
  const float quarters = std::fmod(degrees, 360.0f) / 90.0f;
  if (quarters == std::round(quarters)) {
    static constexpr float kSine[4] = {0, 1, 0, -1};
    static constexpr float kCosine[4] = {1, 0, -1, 0};
    const int quarter = (static_cast<int>(quarters) % 4 + 4) % 4;
    *sine = kSine[quarter];
    *cosine = kCosine[quarter];
    return;
  }
  const double radians = static_cast<double>(degrees) * std::acos(-1.0) / 180.0;
  *sine = static_cast<float>(std::sin(radians));
  *cosine = static_cast<float>(std::cos(radians));
}

Placed Place(const Placement& placement) {
  Placed placed;
  placed.image = &placement.picture->image;
  placed.originX = static_cast<float>(placement.x);
  placed.originY = static_cast<float>(placement.y);
  placed.scaleX = placement.scaleX;
  placed.scaleY = placement.scaleY;
  placed.handleX = placement.picture->handleX;
  placed.handleY = placement.picture->handleY;
  SineCosine(placement.rotation, &placed.sine, &placed.cosine);
  const float width = static_cast<float>(placed.image->width);
  const float height = static_cast<float>(placed.image->height);
  const Point box[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
  for (int i = 0; i < 4; ++i) {
    const float x = (box[i].x - placed.handleX) * placed.scaleX;
    const float y = (box[i].y - placed.handleY) * placed.scaleY;
    placed.corners[i] = {placed.originX + x * placed.cosine - y * placed.sine,
                         placed.originY + x * placed.sine + y * placed.cosine};
  }
  placed.left = placed.right = placed.corners[0].x;
  placed.top = placed.bottom = placed.corners[0].y;
  for (const Point& corner : placed.corners) {
    placed.left = std::min(placed.left, corner.x);
    placed.right = std::max(placed.right, corner.x);
    placed.top = std::min(placed.top, corner.y);
    placed.bottom = std::max(placed.bottom, corner.y);
  }
  placed.empty = placed.image->width <= 0 || placed.image->height <= 0 ||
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
  for (int i = 0; i < 4; ++i) {
    const Point& p = placed.corners[i];
    const Point& q = placed.corners[(i + 1) % 4];
    if (std::max(p.y, q.y) < bandTop || std::min(p.y, q.y) > bandBottom) continue;
    float from = 0, to = 1;
    if (p.y != q.y) {
      from = std::clamp((bandTop - p.y) / (q.y - p.y), 0.0f, 1.0f);
      to = std::clamp((bandBottom - p.y) / (q.y - p.y), 0.0f, 1.0f);
    }
    for (const float t : {from, to}) {
      const float x = p.x + t * (q.x - p.x);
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
  const float alongX = dx * placed.cosine + dy * placed.sine;
  const float alongY = dy * placed.cosine - dx * placed.sine;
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
