// Pictures resampled by area for fractional desktop scales: what each new
// pixel averages, and how alpha weighs colour.
#include "rules/area_resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform {
namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

void PrintTo(const Rgba& p, std::ostream* out) {
  *out << '(' << int{p.r} << ' ' << int{p.g} << ' ' << int{p.b} << ' ' << int{p.a} << ')';
}

Image Pixels(int width, int height, const std::vector<Rgba>& pixels) {
  Image image;
  image.width = width;
  image.height = height;
  image.hasAlpha = true;
  for (const Rgba& p : pixels) image.rgba.insert(image.rgba.end(), {p.r, p.g, p.b, p.a});
  return image;
}

std::vector<Rgba> PixelsOf(const Image& image) {
  std::vector<Rgba> pixels;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    pixels.push_back({image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]});
  return pixels;
}

Rgba Grey(std::uint8_t level) { return {level, level, level, 255}; }

TEST(AreaResample, AveragesWhatEachNewPixelCovers) {
  struct Case {
    const char* name;
    Image source;
    int width, height;
    std::vector<Rgba> expected;
  };
  const Case cases[] = {
      {"its own size: itself", Pixels(2, 1, {Grey(10), Grey(200)}), 2, 1, {Grey(10), Grey(200)}},
      {"halved: pairs averaged", Pixels(4, 1, {Grey(0), Grey(100), Grey(200), Grey(255)}), 2, 1,
       {Grey(50), Grey(228)}},  // 227.5 rounds up
      // 4 to 3 (2x art to 150 %): each new pixel covers 4/3 of the old ones.
      {"four into three", Pixels(4, 1, {Grey(0), Grey(240), Grey(60), Grey(120)}), 3, 1,
       {Grey(60), Grey(150), Grey(105)}},
      // 8 to 5 (2x art to 125 %): 1.6 each.
      {"eight into five",
       Pixels(8, 1, {Grey(0), Grey(0), Grey(0), Grey(0), Grey(160), Grey(160), Grey(160),
                     Grey(160)}),
       5, 1, {Grey(0), Grey(0), Grey(80), Grey(160), Grey(160)}},
      {"both ways at once: the mean", Pixels(2, 2, {Grey(0), Grey(40), Grey(80), Grey(120)}), 1,
       1, {Grey(60)}},
      // Colour weighted by alpha: a transparent neighbour lends no colour.
      {"half covered by a transparent pixel",
       Pixels(2, 1, {{200, 100, 0, 255}, {0, 0, 255, 0}}), 1, 1, {{200, 100, 0, 128}}},
      {"nothing opaque: the plain colour", Pixels(2, 1, {{200, 0, 0, 0}, {0, 0, 100, 0}}), 1,
       1, {{100, 0, 50, 0}}},
      {"grown: each old pixel spans 1.5", Pixels(2, 1, {Grey(0), Grey(90)}), 3, 1,
       {Grey(0), Grey(45), Grey(90)}},
  };
  for (const Case& c : cases) {
    const Image resampled = AreaResample(c.source, c.width, c.height);
    EXPECT_EQ(resampled.width, c.width) << c.name;
    EXPECT_EQ(resampled.height, c.height) << c.name;
    EXPECT_EQ(PixelsOf(resampled), c.expected) << c.name;
  }
}

// The 2x art at 150 %: a solid picture stays solid to its edges, and a
// picture of one colour keeps its colour at every size.
TEST(AreaResample, KeepsFlatColourAndEdgesAtEveryQuarterScale) {
  const Rgba cherry{200, 30, 60, 255};
  const Image flat = Pixels(40, 20, std::vector<Rgba>(40 * 20, cherry));
  for (const int quarters : {5, 6, 7}) {
    const int width = 40 * quarters / 8;
    const int height = 20 * quarters / 8;
    const std::vector<Rgba> pixels = PixelsOf(AreaResample(flat, width, height));
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height) << quarters;
    for (const Rgba& pixel : pixels) ASSERT_EQ(pixel, cherry) << quarters << " quarters";
  }
}

TEST(AreaResample, EmptyInEmptyOut) {
  EXPECT_TRUE(AreaResample(Image{}, 3, 3).rgba.empty());
  EXPECT_TRUE(AreaResample(Pixels(1, 1, {Grey(5)}), 0, 1).rgba.empty());
  EXPECT_TRUE(AreaResample(Pixels(1, 1, {Grey(5)}), 1, -1).rgba.empty());
}

}  // namespace
}  // namespace platform
