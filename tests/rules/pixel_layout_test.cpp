// Frames drawn at 8 bits a channel copied into windows of other layouts
// (15, 16 and 30-bit X screens, and the 32-bit ones of 24-bit screens):
// each channel at its nearest step, in its place, the rest of the word as
// the layout asks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rules/pixel_layout.h"

namespace platform {
namespace {

constexpr PixelLayout k565{0xf800, 0x07e0, 0x001f, 0, 2};
constexpr PixelLayout k555{0x7c00, 0x03e0, 0x001f, 0, 2};
constexpr PixelLayout k30Bit{0x3ff00000, 0x000ffc00, 0x000003ff, 0, 4};
constexpr PixelLayout kArgb{0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, 4};

struct PixelCase {
  const char* name;
  PixelLayout layout;
  std::uint32_t rgb;
  std::uint32_t pixel;
};

void PrintTo(const PixelCase& c, std::ostream* out) { *out << c.name; }

const PixelCase kPixels[] = {
    {"565_black", k565, 0x000000, 0x0000},
    {"565_white", k565, 0xffffff, 0xffff},
    // 153 is 18.6 steps of 31 and 37.6 of 63: 19 and 38, not 18 and 37.
    {"565_rounds_to_nearest", k565, 0x999999, (19u << 11) | (38u << 5) | 19u},
    // 4 is 0.49 of a 5-bit step, 5 is 0.61.
    {"565_just_below_half_a_step", k565, 0x040404, (0u << 11) | (1u << 5) | 0u},
    {"565_just_above_half_a_step", k565, 0x050505, (1u << 11) | (1u << 5) | 1u},
    {"565_channels_in_their_places", k565, 0xff0000, 0xf800},
    {"555_green_in_five_bits", k555, 0x00ff00, 0x03e0},
    {"555_top_bit_clear", k555, 0xffffff, 0x7fff},
    // 10 bits hold every 8-bit value exactly: 255 is 1023, 1 is 4.
    {"30bit_white", k30Bit, 0xffffff, 0x3fffffff},
    {"30bit_each_value_exact", k30Bit, 0x010080, (4u << 20) | (0u << 10) | 514u},
    {"argb_copies_and_sets_alpha", kArgb, 0x123456, 0xff123456},
    // The top byte of the source is never read.
    {"source_alpha_ignored", kArgb, 0x00123456 | 0x7f000000, 0xff123456},
};

class PixelCaseTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelCaseTest, LandsOnTheNearestStepInPlace) {
  const PixelCase& c = GetParam();
  ASSERT_TRUE(CanWrite(c.layout));
  EXPECT_EQ(PixelConverter(c.layout).PixelOf(c.rgb), c.pixel) << std::hex << c.rgb;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelCaseTest, ::testing::ValuesIn(kPixels),
                         [](const auto& info) { return std::string(info.param.name); });

// Every 8-bit value comes back from its 10-bit step as itself, and from a
// 5-bit step within half a step: nothing drifts a step further.
TEST(PixelConverterTest, EveryValueLandsWithinHalfAStep) {
  const PixelConverter thirty(k30Bit);
  const PixelConverter sixteen(k565);
  for (std::uint32_t value = 0; value < 256; ++value) {
    const std::uint32_t ten = thirty.PixelOf(value) & 0x3ff;
    EXPECT_EQ((ten * 255 + 511) / 1023, value);
    const std::uint32_t five = sixteen.PixelOf(value) & 0x1f;
    EXPECT_LE(std::abs(static_cast<int>(five * 255) - static_cast<int>(value * 31)), 255 / 2 + 1)
        << value;
  }
}

struct LayoutCase {
  const char* name;
  PixelLayout layout;
  bool writable;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

const LayoutCase kLayouts[] = {
    {"rgb565", k565, true},
    {"30bit", k30Bit, true},
    {"argb", kArgb, true},
    {"three_bytes_a_pixel", {0xff0000, 0xff00, 0xff, 0, 3}, false},
    {"mask_beyond_the_word", {0x1f0000, 0x07e0, 0x001f, 0, 2}, false},
    {"channel_in_two_runs", {0xf00f, 0x07e0 & ~0x00f, 0x0010, 0, 2}, false},
    {"no_blue", {0xf800, 0x07e0, 0, 0, 2}, false},
    {"overlapping_channels", {0xfc00, 0x07e0, 0x001f, 0, 2}, false},
    {"alpha_over_a_channel", {0xff0000, 0xff00, 0xff, 0xff, 4}, false},
    // An 8-bit screen's palette has no channels at all.
    {"palette", {0, 0, 0, 0, 4}, false},
};

class LayoutCaseTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutCaseTest, IsWritableOnlyWithOneRunPerChannelInsideTheWord) {
  EXPECT_EQ(CanWrite(GetParam().layout), GetParam().writable);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutCaseTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// A block goes row by row at each side's own pitch, and nothing beyond its
// width is written.
TEST(PixelConverterTest, ConvertsABlockAtEachSidesPitch) {
  const std::uint32_t source[2][3] = {{0xff0000, 0x00ff00, 0xdeadbe}, {0x0000ff, 0xffffff, 0}};
  std::vector<std::uint16_t> target(2 * 4, 0xabcd);
  PixelConverter(k565).Convert(reinterpret_cast<const std::uint8_t*>(source), sizeof source[0],
                               reinterpret_cast<std::uint8_t*>(target.data()), 4 * 2, 2, 2);
  const std::vector<std::uint16_t> expected = {0xf800, 0x07e0, 0xabcd, 0xabcd,
                                               0x001f, 0xffff, 0xabcd, 0xabcd};
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace platform
