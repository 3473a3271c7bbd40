// Texture sampling on the CPU, as OpenGL defines it for a clamped texture
// (resample.h).
#include "platform/core/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The texel columns (or rows) a covered pixel's centre falls between, and
// how far it lies towards the second: s = u * size - 0.5.
struct Tap {
  int first = 0, second = 0;
  float weight = 0;  // of the second
};

Tap LinearTap(float centre, float edge, float extent, int size) {
  const float texel = (centre - edge) / extent * static_cast<float>(size) - 0.5f;
  const float base = std::floor(texel);
  const int first = static_cast<int>(base);
  return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1), texel - base};
}

Tap NearestTap(float centre, float edge, float extent, int size) {
  const int texel = static_cast<int>(std::floor((centre - edge) / extent * static_cast<float>(size)));
  const int clamped = std::clamp(texel, 0, size - 1);
  return {clamped, clamped, 0};
}

}  // namespace

// A pixel counts when its centre lies in the half-open span from edge to edge. From x 0.5 with
// width 2 the result is 0 to 2: centre 0.5 is in, centre 2.5 is out, so placements that share an
// edge never both claim a pixel.
PixelRect CoveredPixels(const TexturePlacement& placement) {
  return {static_cast<int>(std::ceil(placement.x - 0.5f)),
          static_cast<int>(std::ceil(placement.y - 0.5f)),
          static_cast<int>(std::ceil(placement.x + placement.width - 0.5f)),
          static_cast<int>(std::ceil(placement.y + placement.height - 0.5f))};
}

Image Resample(const Image& source, const TexturePlacement& placement, bool linear) {
  const PixelRect covered = CoveredPixels(placement);
  Image image;
  // Returning early also keeps the taps from dividing by a zero extent or clamping to an upper
  // bound of -1.
  if (source.width <= 0 || source.height <= 0 || covered.Empty() || placement.width <= 0 ||
      placement.height <= 0)
    return image;
  image.width = covered.x1 - covered.x0;
  image.height = covered.y1 - covered.y0;
  image.hasAlpha = source.hasAlpha;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const auto tap = linear ? LinearTap : NearestTap;
  // Column taps are the same for every row, so they are worked out once.
  std::vector<Tap> columns(image.width);
  for (int x = 0; x < image.width; ++x)
    columns[x] = tap(static_cast<float>(covered.x0 + x) + 0.5f, placement.x, placement.width,
                     source.width);
  const auto texel = [&](int x, int y, int channel) {
    return static_cast<float>(
        source.rgba[(static_cast<std::size_t>(y) * source.width + x) * 4 + channel]);
  };
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    const Tap row = tap(static_cast<float>(covered.y0 + y) + 0.5f, placement.y, placement.height,
                        source.height);
    for (const Tap& column : columns) {
      for (int channel = 0; channel < 4; ++channel) {
        // Weights stay between 0 and 1, so the blend stays within 0 to 255 and the rounded value
        // fits a byte. A nearest tap has weight 0 and returns its texel unchanged.
        const float top = texel(column.first, row.first, channel) * (1 - column.weight) +
                          texel(column.second, row.first, channel) * column.weight;
        const float bottom = texel(column.first, row.second, channel) * (1 - column.weight) +
                             texel(column.second, row.second, channel) * column.weight;
        *out++ = static_cast<std::uint8_t>(std::lround(top * (1 - row.weight) + bottom * row.weight));
      }
    }
  }
  return image;
}

}  // namespace platform
