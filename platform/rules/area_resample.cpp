// Resampling by area (area_resample.h): separable, a row of sums at a time.
#include "rules/area_resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace platform {
namespace {

// A source column (or row) and how much of it one new pixel covers, in new
// pixels' widths: a new pixel's taps add up to 1.
struct Tap {
  int index = 0;
  float weight = 0;
};

// For each of `size` new pixels over `sourceSize` source ones, where the
// new pixel's span [i, i + 1) x sourceSize / size overlaps them.
std::vector<std::vector<Tap>> AreaTaps(int sourceSize, int size) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(size));
  const double step = static_cast<double>(sourceSize) / size;
  for (int i = 0; i < size; ++i) {
    const double start = i * step;
    const double end = (i + 1) * step;
    const int last = std::min(static_cast<int>(std::ceil(end)), sourceSize);
    for (int s = static_cast<int>(std::floor(start)); s < last; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
      if (covered > 0) taps[i].push_back({s, static_cast<float>(covered / step)});
    }
  }
  return taps;
}

// Per pixel, where alpha weighs colour: colour times alpha, alpha, and
// plain colour (for pixels no alpha reaches). Where every pixel is opaque,
// the weighing changes nothing: the four bytes are averaged as they are.
template <bool kWeighed>
constexpr int kSums = kWeighed ? 7 : 4;

template <bool kWeighed>
void AddSourceRow(const std::uint8_t* row, int width, float weight, std::vector<float>& sums) {
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
    float* sum = &sums[static_cast<std::size_t>(x) * kSums<kWeighed>];
    if constexpr (kWeighed) {
      const float alpha = pixel[3] * weight;
      for (int c = 0; c < 3; ++c) {
        sum[c] += pixel[c] * alpha;
        sum[4 + c] += pixel[c] * weight;
      }
      sum[3] += alpha;
    } else {
      for (int c = 0; c < 4; ++c) sum[c] += pixel[c] * weight;
    }
  }
}

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

template <bool kWeighed>
void WriteRow(const std::vector<float>& sums, const std::vector<std::vector<Tap>>& columns,
              std::uint8_t* out) {
  constexpr int kCount = kSums<kWeighed>;
  for (const std::vector<Tap>& taps : columns) {
    float total[kCount] = {};
    for (const Tap& tap : taps) {
      const float* sum = &sums[static_cast<std::size_t>(tap.index) * kCount];
      for (int k = 0; k < kCount; ++k) total[k] += sum[k] * tap.weight;
    }
    if constexpr (kWeighed) {
      // Alpha was summed as 0 .. 255, colour times alpha as 0 .. 255 x 255.
      const bool reached = total[3] > 0;
      for (int c = 0; c < 3; ++c)
        *out++ = ToByte(reached ? total[c] / total[3] : total[4 + c]);
      *out++ = ToByte(total[3]);
    } else {
      for (int c = 0; c < 4; ++c) *out++ = ToByte(total[c]);
    }
  }
}

bool EveryPixelOpaque(const Image& image) {
  for (std::size_t at = 3; at < image.rgba.size(); at += 4)
    if (image.rgba[at] != 255) return false;
  return true;
}

template <bool kWeighed>
void Resample(const Image& source, Image& image) {
  const std::vector<std::vector<Tap>> columns = AreaTaps(source.width, image.width);
  const std::vector<std::vector<Tap>> rows = AreaTaps(source.height, image.height);
  const std::size_t rowBytes = static_cast<std::size_t>(source.width) * 4;
  std::vector<float> sums(static_cast<std::size_t>(source.width) * kSums<kWeighed>);
  for (int y = 0; y < image.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (const Tap& tap : rows[y]) {
      AddSourceRow<kWeighed>(source.rgba.data() + tap.index * rowBytes, source.width,
                             tap.weight, sums);
    }
    WriteRow<kWeighed>(sums, columns,
                       image.rgba.data() + static_cast<std::size_t>(y) * image.width * 4);
  }
}

}  // namespace

Image AreaResample(const Image& source, int width, int height) {
  Image image;
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.hasAlpha = source.hasAlpha;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  if (EveryPixelOpaque(source)) {
    Resample<false>(source, image);
  } else {
    Resample<true>(source, image);
  }
  return image;
}

}  // namespace platform
