// Where pictures, rectangles and glyphs land: the corner arithmetic the
// renderer draws with.
#include "platform/core/quad.h"

#include <gtest/gtest.h>

namespace {

struct Point {
  float x, y;
};

void ExpectCorners(const platform::Quad& quad, const Point (&expected)[4], float tolerance) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(quad.x[i], expected[i].x, tolerance) << "corner " << i;
    EXPECT_NEAR(quad.y[i], expected[i].y, tolerance) << "corner " << i;
  }
}

TEST(PlaceBox, UnrotatedBoxesLandExactly) {
  struct Case {
    const char* what;
    float width, height, handleX, handleY, x, y, scaleX, scaleY;
    Point corners[4];
  };
  const Case cases[] = {
      {"handle at the corner", 200, 40, 0, 0, 165, 453, 1, 1,
       {{165, 453}, {365, 453}, {365, 493}, {165, 493}}},
      {"handle at the centre", 200, 40, 100, 20, 240, 468, 1, 1,
       {{140, 448}, {340, 448}, {340, 488}, {140, 488}}},
      {"scale stretches away from a corner handle", 200, 40, 0, 0, 165, 453, 0.75f, 0.75f,
       {{165, 453}, {315, 453}, {315, 483}, {165, 483}}},
      {"scale acts about a centre handle", 200, 40, 100, 20, 240, 468, 0.5f, 2,
       {{190, 428}, {290, 428}, {290, 508}, {190, 508}}},
      {"negative handle offsets a glyph in its line box", 7, 11, -3, -5, 10, 20, 2, 2,
       {{16, 30}, {30, 30}, {30, 52}, {16, 52}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectCorners(platform::PlaceBox(c.width, c.height, c.handleX, c.handleY, c.x, c.y,
                                     c.scaleX, c.scaleY, 0),
                  c.corners, 0);
  }
}

TEST(PlaceBox, RotationTurnsClockwiseOnScreenAboutTheHandle) {
  // A 4 x 2 box with its handle at the top-left corner, turned a quarter:
  // its top edge now points down the screen.
  ExpectCorners(platform::PlaceBox(4, 2, 0, 0, 100, 50, 1, 1, 90),
                {{100, 50}, {100, 54}, {98, 54}, {98, 50}}, 1e-4f);
  // Half a turn about the centre swaps opposite corners.
  ExpectCorners(platform::PlaceBox(4, 2, 2, 1, 100, 50, 1, 1, 180),
                {{102, 51}, {98, 51}, {98, 49}, {102, 49}}, 1e-4f);
  // Scale applies before the turn: the 3x wide side ends up vertical.
  ExpectCorners(platform::PlaceBox(4, 2, 0, 0, 0, 0, 3, 1, -90),
                {{0, 0}, {0, -12}, {2, -12}, {2, 0}}, 1e-4f);
}

}  // namespace
