// Pictures resampled for the software path as a GPU samples them: which
// pixels a placement covers, and what each takes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/resample.h"

namespace platform {
namespace {

// A one-row grey picture: one byte per texel, repeated into R, G, B, A 255.
Image Row(const std::vector<std::uint8_t>& greys) {
  Image image;
  image.width = static_cast<int>(greys.size());
  image.height = 1;
  image.hasAlpha = true;
  for (const std::uint8_t grey : greys) image.rgba.insert(image.rgba.end(), {grey, grey, grey, 255});
  return image;
}

std::vector<int> Greys(const Image& image) {
  std::vector<int> greys;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) greys.push_back(image.rgba[i]);
  return greys;
}

struct ResampleCase {
  const char* name;
  TexturePlacement placement;
  bool linear;
  PixelRect covered;
  std::vector<int> greys;
};

void PrintTo(const ResampleCase& c, std::ostream* out) { *out << c.name; }

const ResampleCase kCases[] = {
    // On whole pixels at its own size a picture is itself, either way.
    {"own_size_linear", {0, 0, 4, 1}, true, {0, 0, 4, 1}, {0, 100, 200, 250}},
    {"own_size_nearest", {0, 0, 4, 1}, false, {0, 0, 4, 1}, {0, 100, 200, 250}},
    // Half a pixel to the right: each centre falls midway between two
    // texels, the first and last clamped to the edge.
    {"half_pixel_right_linear", {0.5f, 0, 4, 1}, true, {0, 0, 4, 1}, {0, 50, 150, 225}},
    // Covers centres 0.5 .. 3.5 of columns from ceil(0.3 - 0.5) = 0.
    {"shifted_nearest", {0.3f, 0, 4, 1}, false, {0, 0, 4, 1}, {0, 100, 200, 250}},
    // Twice as wide: texel centres on every other pixel edge.
    {"twice_linear", {0, 0, 8, 1}, true, {0, 0, 8, 1}, {0, 25, 75, 125, 175, 213, 238, 250}},
    {"twice_nearest", {0, 0, 8, 1}, false, {0, 0, 8, 1}, {0, 0, 100, 100, 200, 200, 250, 250}},
    // 1.14 times as tall from row 0.4: it covers the centres of rows 0 and 1.
    {"taller_rows", {0, 0.4f, 4, 1.14f}, true, {0, 0, 4, 2},
     {0, 100, 200, 250, 0, 100, 200, 250}},
};

class ResampleTest : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(ResampleTest, CoversThePixelsWhoseCentresItCoversAndSamplesAsAGpu) {
  const ResampleCase& c = GetParam();
  EXPECT_EQ(CoveredPixels(c.placement), c.covered);
  const Image resampled = Resample(Row({0, 100, 200, 250}), c.placement, c.linear);
  EXPECT_EQ(resampled.width, c.covered.x1 - c.covered.x0);
  EXPECT_EQ(resampled.height, c.covered.y1 - c.covered.y0);
  EXPECT_EQ(Greys(resampled), c.greys);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResampleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResampleEdgeTest, NothingCoveredGivesAnEmptyPicture) {
  EXPECT_TRUE(Resample(Row({1, 2}), {0.6f, 0, 0.3f, 1}, true).rgba.empty());
  EXPECT_TRUE(Resample(Image{}, {0, 0, 4, 4}, true).rgba.empty());
}

}  // namespace
}  // namespace platform
