// Texture sampling on the CPU, as OpenGL defines it for a clamped texture
// (resample.h).
#include "rules/resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The texel columns (or rows) a covered pixel's centre falls between, and
// how far it lies towards the second, in 256ths (a GPU filters 8-bit
// texels with weights of 8 bits too): s = u * size - 0.5.
struct Tap {
  int first = 0, second = 0;
  int weight = 0;  // of the second, 0 .. 256
};

Tap LinearTap(float centre, float edge, float extent, int size) {
  const float texel = (centre - edge) / extent * static_cast<float>(size) - 0.5f;
  const float base = std::floor(texel);
  const int first = static_cast<int>(base);
  return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1),
          static_cast<int>(std::lround((texel - base) * 256))};
}

Tap NearestTap(float centre, float edge, float extent, int size) {
  const int texel = static_cast<int>(std::floor((centre - edge) / extent * static_cast<float>(size)));
  const int clamped = std::clamp(texel, 0, size - 1);
  return {clamped, clamped, 0};
}

}  // namespace

PixelRect CoveredPixels(const TexturePlacement& placement) {
  return {static_cast<int>(std::ceil(placement.x - 0.5f)),
          static_cast<int>(std::ceil(placement.y - 0.5f)),
          static_cast<int>(std::ceil(placement.x + placement.width - 0.5f)),
          static_cast<int>(std::ceil(placement.y + placement.height - 0.5f))};
}

Image Resample(const Image& source, const TexturePlacement& placement, bool linear) {
  const PixelRect covered = CoveredPixels(placement);
  Image image;
  if (source.width <= 0 || source.height <= 0 || covered.Empty() || placement.width <= 0 ||
      placement.height <= 0)
    return image;
  image.width = covered.x1 - covered.x0;
  image.height = covered.y1 - covered.y0;
  image.hasAlpha = source.hasAlpha;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const auto tap = linear ? LinearTap : NearestTap;
  std::vector<Tap> columns(image.width);
  for (int x = 0; x < image.width; ++x) {
    columns[x] = tap(static_cast<float>(covered.x0 + x) + 0.5f, placement.x, placement.width,
                     source.width);
    columns[x].first *= 4;  // byte offsets within a row from here on
    columns[x].second *= 4;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 4;
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < image.height; ++y) {
    const Tap row = tap(static_cast<float>(covered.y0 + y) + 0.5f, placement.y, placement.height,
                        source.height);
    const std::uint8_t* upper = source.rgba.data() + row.first * rowBytes;
    const std::uint8_t* lower = source.rgba.data() + row.second * rowBytes;
    for (const Tap& column : columns) {
      for (int channel = 0; channel < 4; ++channel) {
        const int top = upper[column.first + channel] * (256 - column.weight) +
                        upper[column.second + channel] * column.weight;
        const int bottom = lower[column.first + channel] * (256 - column.weight) +
                           lower[column.second + channel] * column.weight;
        *out++ = static_cast<std::uint8_t>((top * (256 - row.weight) + bottom * row.weight +
                                            (1 << 15)) >> 16);
      }
    }
  }
  return image;
}

}  // namespace platform
