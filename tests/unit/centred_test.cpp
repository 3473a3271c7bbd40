// Placing text, pictures and rectangles by their centre, and the pointer hit
// test built on the overlap test.
#include "menu_fixture.h"

namespace testing_menu {
namespace {

using Kind = DrawCall::Kind;

class CentredTest : public MenuTest {};

TEST_F(CentredTest, TextIsPlacedByFlooredTopLeftOfItsLineBox) {
  // The one glyph is 101 wide, which puts the left edge on a half pixel and so brings the flooring
  // into play.
  platform::SetFont(MakeTestFont({{'W', 101}}, 20));
  DrawCentredText("W", 240, 100);
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_FLOAT_EQ(target.calls[0].x, 189);  // 240 - 50.5, floored
  // Half of the 20-high line is 10, and 100 - 10 is already whole.
  EXPECT_FLOAT_EQ(target.calls[0].y, 90);

  // The scale stretches the text about its centre; measurements ignore it.
  platform::SetScale(2, 0.5f);
  DrawCentredText("W", 240, 100);
  EXPECT_FLOAT_EQ(target.calls[1].x, 139);  // 240 - 101
  // At a vertical scale of 0.5 the line is 10 high, so its top is 100 - 5.
  EXPECT_FLOAT_EQ(target.calls[1].y, 95);
}

TEST_F(CentredTest, PictureAtThreeQuarterScaleKeepsItsCentre) {
  const Picture button = MakeFilledPicture(200, 40, 0xFFFFFFFF);
  platform::SetScale(0.75f, 0.75f);
  DrawCentredImage(button, 240, 468, 0);
  ASSERT_EQ(target.calls.size(), 1u);
  // The drawn size is 150 x 30, so the corner is 240 - 75 and, below, 468 - 15.
  EXPECT_FLOAT_EQ(target.calls[0].x, 165);
  EXPECT_FLOAT_EQ(target.calls[0].y, 453);
  EXPECT_FLOAT_EQ(target.calls[0].handleX, 0);  // drawn from its corner
  EXPECT_FLOAT_EQ(target.calls[0].handleY, 0);
}

TEST_F(CentredTest, CentreHandledPictureGetsItsHandleBack) {
  const Picture preview = MakeFilledPicture(281, 161, 0xFFFFFFFF);
  // This is the exact centre of a 281 x 161 picture, the kind of handle catalogue previews carry.
  platform::SetHandle(preview, 140.5f, 80.5f);
  DrawCentredImage(preview, 240, 228, 0);
  EXPECT_FLOAT_EQ(target.calls[0].x, 99);   // floor(240 - 140.5)
  EXPECT_FLOAT_EQ(target.calls[0].y, 147);  // floor(228 - 80.5)
  // The recorded call saw a handle of 0 while the picture has 140.5 again afterwards, so the
  // handle is cleared only for the draw. Without that, the centre offset would be applied twice.
  EXPECT_FLOAT_EQ(target.calls[0].handleX, 0);
  EXPECT_FLOAT_EQ(platform::HandleX(preview), 140.5f);
  EXPECT_FLOAT_EQ(platform::HandleY(preview), 80.5f);
}

TEST_F(CentredTest, RectangleIsFlooredFromItsCentre) {
  // Even sizes need no flooring: 239 - 148 = 91 and 229 - 88 = 141. The odd sizes in the next call
  // leave halves.
  DrawCentredRect(239, 229, 296, 176);
  DrawCentredRect(400, 280, 283, 133);
  EXPECT_FLOAT_EQ(target.calls[0].x, 91);
  EXPECT_FLOAT_EQ(target.calls[0].y, 141);
  EXPECT_FLOAT_EQ(target.calls[1].x, 258);  // floor(258.5)
  EXPECT_FLOAT_EQ(target.calls[1].y, 213);  // floor(213.5)
  // Flooring moves the corner only; the odd width is not rounded with it.
  EXPECT_FLOAT_EQ(target.calls[1].width, 283);
}

// The 200 x 40 button centred on (240, 508): x 140..339, y 488..535.
TEST_F(CentredTest, ButtonReactsOverItsAreaStretchedAFifthDownward) {
  struct Case {
    int x, y;
    int expected;
  };
  // The four corners and the centre must hit, then one pixel beyond each side must miss. The
  // height tested is 40 * 1.2 = 48 rows, from 488 to 535, while the top stays at 508 - 20.
  const Case cases[] = {
      {140, 488, 1}, {339, 488, 1}, {140, 535, 1}, {339, 535, 1}, {240, 508, 1},
      {139, 500, 0}, {340, 500, 0}, {240, 487, 0}, {240, 536, 0},
  };
  for (const Case& c : cases) {
    PointAt(c.x, c.y);
    EXPECT_EQ(IsMouseOver(imgButton, 240, 508, 1), c.expected) << c.x << "," << c.y;
  }
}

TEST_F(CentredTest, UncentredTestStartsAtTheGivenCornerAndTruncates) {
  // The corner (10.9, 20.9) becomes (10, 20), so this pointer is on the button's first pixel;
  // rounding would have moved the button to 11 and missed it.
  PointAt(10, 20);
  EXPECT_EQ(IsMouseOver(imgButton, 10.9f, 20.9f, 0), 1);
  PointAt(9, 20);
  EXPECT_EQ(IsMouseOver(imgButton, 10.9f, 20.9f, 0), 0);
  // Truncation is toward zero: -0.5 places the button at 0, not -1.
  PointAt(-1, 5);
  // Flooring would put the button at -1, under the pointer, and give 1 here.
  EXPECT_EQ(IsMouseOver(imgButton, -0.5f, 0, 0), 0);
}

TEST_F(CentredTest, HitTestReactsOnlyToOpaquePixelsAndLeavesTheScale) {
  Picture shaped = MakeFilledPicture(200, 40, 0xFF202080);
  // Pixels are written between the lock and the unlock; the hit tests come after the unlock, when
  // the new alpha values are in place.
  platform::LockPicture(shaped, 0);
  platform::WritePixel(shaped, 0, 0, 0x7F202080);   // alpha 127
  platform::WritePixel(shaped, 1, 0, 0x80202080);   // alpha 128
  platform::UnlockPicture(shaped, 0);
  // A scale other than 1 checks two things: the tested area stays 200 wide, and the caller's scale
  // is given back. At 0.75 the button would start at x 165 and both pointers below would miss.
  platform::SetScale(0.75f, 0.75f);
  // The area starts at (140, 488), so this pointer meets texel (0, 0) and the next one texel (1,
  // 0). Alpha 127 misses and 128 hits, which fixes the threshold between them.
  PointAt(140, 488);
  EXPECT_EQ(IsMouseOver(shaped, 240, 508, 1), 0);
  PointAt(141, 488);
  EXPECT_EQ(IsMouseOver(shaped, 240, 508, 1), 1);
  EXPECT_FLOAT_EQ(platform::ScaleX(), 0.75f);
  EXPECT_FLOAT_EQ(platform::ScaleY(), 0.75f);
}

}  // namespace
}  // namespace testing_menu
