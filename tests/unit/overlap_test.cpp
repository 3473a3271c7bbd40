// The pixel-exact overlap of two placed pictures, above all the pointer test:
// a 200 x 40 button at scale 1 x 1.2 against the one-pixel pointer picture.
#include <gtest/gtest.h>

#include <set>

#include "rules/overlap.h"
#include "core/picture_files.h"

namespace {

using platform::ApplyMask;
using platform::Placement;
using platform::PictureData;
using platform::PicturesOverlap;

PictureData Filled(int width, int height, std::uint8_t alpha) {
  PictureData picture;
  picture.image.width = width;
  picture.image.height = height;
  picture.image.hasAlpha = true;
  for (int i = 0; i < width * height; ++i) {
    picture.image.rgba.insert(picture.image.rgba.end(), {200, 100, 50, alpha});
  }
  return picture;
}

void SetAlphaAt(PictureData& picture, int x, int y, std::uint8_t alpha) {
  picture.image.rgba[(static_cast<std::size_t>(y) * picture.image.width + x) * 4 + 3] = alpha;
}

// As IsMouseOver places them: the button at (140, 488), 1 x 1.2, and the
// opaque pointer pixel at the pointer.
bool ButtonUnderPointer(const PictureData& button, int pointerX, int pointerY) {
  static const PictureData pointer = Filled(1, 1, 255);
  const Placement placedButton{&button, 140, 488, 0, 0, 1.0f, 1.2f};
  const Placement placedPointer{&pointer, static_cast<float>(pointerX),
                                static_cast<float>(pointerY), 0, 0, 1, 1};
  return PicturesOverlap(placedButton, placedPointer);
}

TEST(PicturesOverlapTest, OpaqueButtonReactsOverItsScaledBoxOnly) {
  const PictureData button = Filled(200, 40, 255);
  for (int y = 480; y <= 545; ++y) {
    for (int x = 130; x <= 350; ++x) {
      const bool inside = x >= 140 && x <= 339 && y >= 488 && y <= 535;
      ASSERT_EQ(ButtonUnderPointer(button, x, y), inside) << "pointer at " << x << ", " << y;
    }
  }
}

TEST(PicturesOverlapTest, EachScreenRowSamplesTheNearestButtonRow) {
  // Which screen rows (from the button's top) show each button row at 1.2.
  const std::vector<std::pair<int, std::set<int>>> cases = {
      {0, {0}}, {1, {1}}, {2, {2, 3}}, {4, {5}}, {5, {6}}, {39, {47}}};
  for (const auto& [buttonRow, screenRows] : cases) {
    SCOPED_TRACE(buttonRow);
    PictureData button = Filled(200, 40, 0);
    for (int x = 0; x < 200; ++x) SetAlphaAt(button, x, buttonRow, 255);
    std::set<int> reacting;
    for (int row = -2; row < 52; ++row) {
      if (ButtonUnderPointer(button, 240, 488 + row)) reacting.insert(row);
    }
    EXPECT_EQ(reacting, screenRows);
  }
}

TEST(PicturesOverlapTest, SolidMeansAlphaOf128OrMore) {
  const struct {
    std::uint8_t buttonAlpha, pointerAlpha;
    bool overlap;
  } cases[] = {
      {127, 255, false}, {128, 255, true}, {255, 127, false}, {255, 128, true}, {0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.buttonAlpha} << " against " << int{c.pointerAlpha});
    const PictureData button = Filled(200, 40, c.buttonAlpha);
    const PictureData pointer = Filled(1, 1, c.pointerAlpha);
    EXPECT_EQ(PicturesOverlap({&button, 140, 488, 0, 0, 1.0f, 1.2f}, {&pointer, 200, 500}),
              c.overlap);
  }
}

TEST(PicturesOverlapTest, PictureWithoutAlphaIsSolidEverywhere) {
  PictureData button = Filled(200, 40, 0);
  button.image.hasAlpha = false;
  EXPECT_TRUE(ButtonUnderPointer(button, 140, 488));
  EXPECT_TRUE(ButtonUnderPointer(button, 339, 535));
  EXPECT_FALSE(ButtonUnderPointer(button, 340, 535));
}

TEST(PicturesOverlapTest, MaskedBlackPixelDoesNotReact) {
  PictureData button = Filled(200, 40, 255);
  button.image.hasAlpha = false;
  auto at = [&](int x, int y) { return &button.image.rgba[(y * 200 + x) * 4]; };
  std::fill(at(10, 5), at(10, 5) + 3, 0);
  ApplyMask(button.image);
  // Button row 5 is screen row 6 at scale 1.2 (6.5 / 1.2 = 5.4).
  EXPECT_FALSE(ButtonUnderPointer(button, 150, 494));
  EXPECT_TRUE(ButtonUnderPointer(button, 151, 494));
  EXPECT_TRUE(ButtonUnderPointer(button, 150, 493));
}

struct PlacedCase {
  const char* name;
  float pointerX, pointerY;
  bool overlap;
};

TEST(PicturesOverlapTest, BoxesApartOrJustTouching) {
  const PictureData square = Filled(10, 10, 255);
  const PictureData other = Filled(10, 10, 255);
  const PlacedCase cases[] = {
      {"far apart", 500, 500, false},      {"touching on the right", 10, 0, false},
      {"touching below", 0, 10, false},    {"one column shared", 9, 0, true},
      {"one corner pixel shared", 9, 9, true}, {"touching on the left", -10, 3, false},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&square, 0, 0}, {&other, c.pointerX, c.pointerY}), c.overlap);
  }
}

TEST(PicturesOverlapTest, HandleIsPlacedOnThePosition) {
  // Only the top-left pixel is solid; the handle at the centre puts it at
  // (95, 95) when the picture is placed at (100, 100).
  PictureData picture = Filled(10, 10, 0);
  SetAlphaAt(picture, 0, 0, 255);
  picture.handleX = 5;
  picture.handleY = 5;
  const PictureData pointer = Filled(1, 1, 255);
  const PlacedCase cases[] = {
      {"top-left pixel", 95, 95, true}, {"next column", 96, 95, false},
      {"next row", 95, 96, false},      {"before the box", 94, 95, false},
      {"the position itself", 100, 100, false},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&picture, 100, 100}, {&pointer, c.pointerX, c.pointerY}),
              c.overlap);
  }
}

TEST(PicturesOverlapTest, FractionalEdgeCoversTheTruncatedColumn) {
  // The handle at x 0.3 puts the left edge at 9.7: column 9 is covered, and
  // its centre (9.5) lies just left of the picture, nearest to its column 0.
  PictureData picture = Filled(10, 10, 0);
  for (int y = 0; y < 10; ++y) SetAlphaAt(picture, 0, y, 255);
  picture.handleX = 0.3f;
  const PictureData pointer = Filled(1, 1, 255);
  const PlacedCase cases[] = {
      {"column 9", 9, 5, true}, {"column 8", 8, 5, false}, {"column 10", 10, 5, true},
      {"column 11", 11, 5, false},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&picture, 10, 0}, {&pointer, c.pointerX, c.pointerY}), c.overlap);
  }
}

TEST(PicturesOverlapTest, PartlyOffScreen) {
  const PictureData picture = Filled(10, 10, 255);
  const PictureData pointer = Filled(1, 1, 255);
  const PlacedCase cases[] = {
      {"first pixel", -5, -5, true}, {"left of it", -6, 0, false},
      {"last pixel", 4, 4, true},    {"right of it", 5, 0, false},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&picture, -5, -5}, {&pointer, c.pointerX, c.pointerY}), c.overlap);
  }
}

TEST(PicturesOverlapTest, RotatedPictures) {
  const PictureData pointer = Filled(1, 1, 255);
  // A quarter turn clockwise about the top-left handle: picture x runs down
  // the screen and picture y runs to the left, so pixel (19, 0) lands on (99, 119).
  PictureData bar = Filled(20, 10, 0);
  SetAlphaAt(bar, 19, 0, 255);
  const PlacedCase quarterTurn[] = {
      {"the solid pixel", 99, 119, true}, {"picture pixel (0, 0)", 99, 100, false},
      {"picture pixel (19, 9)", 90, 119, false},
  };
  for (const PlacedCase& c : quarterTurn) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&bar, 100, 100, 0, 90}, {&pointer, c.pointerX, c.pointerY}),
              c.overlap);
  }
  // A solid 10 x 10 square turned 45 degrees about its centre is a diamond
  // reaching 7.07 from (100, 100): the corners of its bounding box stay out.
  PictureData square = Filled(10, 10, 255);
  square.handleX = 5;
  square.handleY = 5;
  const PlacedCase diamond[] = {
      {"centre", 100, 100, true},           {"right tip", 106, 100, true},
      {"beyond the right tip", 107, 100, false}, {"on the upper right edge", 103, 96, true},
      {"outside the upper right edge", 104, 95, false}, {"box corner", 93, 93, false},
  };
  for (const PlacedCase& c : diamond) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PicturesOverlap({&square, 100, 100, 0, 45}, {&pointer, c.pointerX, c.pointerY}),
              c.overlap);
  }
}

}  // namespace
