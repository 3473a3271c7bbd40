// Where pictures, rectangles and glyphs land: the corner arithmetic the
// renderer draws with, and the pointer test finding a picture where it is drawn.
#include "rules/quad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rules/overlap.h"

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

// A picture solid everywhere, so the overlap test answers "is this pixel
// inside the outline".
platform::PictureData SolidPicture(int width, int height, float handleX, float handleY) {
  platform::PictureData picture;
  picture.image.width = width;
  picture.image.height = height;
  picture.image.hasAlpha = false;
  picture.image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
  picture.handleX = handleX;
  picture.handleY = handleY;
  return picture;
}

bool PointerHits(const platform::Placement& placed, int column, int row) {
  static const platform::PictureData pixel = SolidPicture(1, 1, 0, 0);
  return platform::PicturesOverlap(
      placed, {&pixel, static_cast<float>(column), static_cast<float>(row)});
}

// Signed distances of a point from the quad's four edges, positive inside.
std::vector<float> EdgeDistances(const platform::Quad& quad, float px, float py) {
  std::vector<float> distances;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float ex = quad.x[j] - quad.x[i];
    const float ey = quad.y[j] - quad.y[i];
    distances.push_back((ex * (py - quad.y[i]) - ey * (px - quad.x[i])) / std::hypot(ex, ey));
  }
  return distances;
}

bool IsQuarterTurn(float degrees) { return std::fmod(degrees, 90.0f) == 0; }

// Whether the pointer test finds the pixel, going by the drawn quad alone. A
// quarter-turned quad is a box, and the test covers exactly the whole pixels
// from trunc(left, top) to trunc(right, bottom) - 1. Any other quad is judged
// only away from its edges: a pixel more than one pixel inside must be found,
// one more than one pixel outside must not.
enum class Expect { kHit, kMiss, kEither };
Expect FromDrawnQuad(const platform::Quad& quad, bool quarterTurn, int column, int row) {
  if (quarterTurn) {
    const auto [left, right] = std::minmax({quad.x[0], quad.x[1], quad.x[2], quad.x[3]});
    const auto [top, bottom] = std::minmax({quad.y[0], quad.y[1], quad.y[2], quad.y[3]});
    const bool inside = column >= std::trunc(left) && column < std::trunc(right) &&
                        row >= std::trunc(top) && row < std::trunc(bottom);
    return inside ? Expect::kHit : Expect::kMiss;
  }
  const std::vector<float> d = EdgeDistances(quad, column + 0.5f, row + 0.5f);
  if (*std::min_element(d.begin(), d.end()) > 1.0f) return Expect::kHit;
  if (*std::min_element(d.begin(), d.end()) < -1.0f) return Expect::kMiss;
  return Expect::kEither;
}

TEST(PlaceBox, PointerTestFindsThePictureWhereItIsDrawn) {
  struct Handle {
    float x, y;
  };
  struct Scale {
    float x, y;
  };
  const Handle handles[] = {{0, 0}, {10, 6}, {3.5f, 2.25f}, {-2, -1}};
  const Scale scales[] = {{1, 1}, {0.75f, 0.75f}, {1, 1.14f}, {1, 1.2f}, {2, 0.5f}};
  const float rotations[] = {0, 90, 180, 270, -90, 450, 30, 45, 123.5f};
  const Handle positions[] = {{100, 80}, {100.5f, 80.25f}, {99.7f, 80.9f}};
  for (const Handle& handle : handles) {
    const platform::PictureData picture = SolidPicture(20, 12, handle.x, handle.y);
    for (const Scale& scale : scales) {
      for (const float rotation : rotations) {
        for (const Handle& at : positions) {
          // What the renderer draws for this picture at this placement.
          const platform::Quad drawn = platform::PlaceBox(20, 12, handle.x, handle.y, at.x, at.y,
                                                          scale.x, scale.y, rotation);
          const platform::Placement placed{&picture, at.x, at.y, 0, rotation, scale.x, scale.y};
          SCOPED_TRACE(testing::Message() << "handle " << handle.x << "," << handle.y << " scale "
                                          << scale.x << "x" << scale.y << " rotation " << rotation
                                          << " at " << at.x << "," << at.y);
          int wrong = 0;
          for (int row = 40; row < 120 && wrong == 0; ++row) {
            for (int column = 50; column < 150 && wrong == 0; ++column) {
              const Expect expect =
                  FromDrawnQuad(drawn, IsQuarterTurn(rotation), column, row);
              if (expect == Expect::kEither) continue;
              const bool hit = PointerHits(placed, column, row);
              if (hit != (expect == Expect::kHit)) {
                ++wrong;
                ADD_FAILURE() << "pixel " << column << "," << row << (hit ? " found" : " missed");
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
