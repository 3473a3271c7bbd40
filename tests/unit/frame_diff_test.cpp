// Which pixels a frame can change: the bounds of each drawing (turned,
// scaled, filtered, text), the comparison of two frames, and the damage
// layer passing on only the drawing that touches what changed.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"
#include "core/scene.h"
#include "core/frame_diff.h"
#include "core/picture_files.h"
#include "core/text_layout.h"

namespace testing_menu {
namespace {

using platform::DrawRecord;
using platform::PixelRect;

// Builds draw records by hand, measures them with BoundsOf and compares lists of them with
// ChangedArea, then sends real drawing calls through a DamageTarget. The record tests look at
// plain rectangles; the last test puts the damage layer in front of the fixture's recording target
// and reads which calls came through. Rectangles are half-open, with x1 and y1 one past the last
// pixel, and are clipped to this 800 by 600 screen.
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The bounds are filled in last because BoundsOf reads them off the finished record: picture,
// position and state must already be set.
DrawRecord PictureAt(const Picture& picture, float x, float y, platform::DrawState state = {}) {
  DrawRecord record;
  record.kind = DrawRecord::Kind::kPicture;
  record.picture = picture;
  record.x = x;
  record.y = y;
  record.state = state;
  record.bounds = platform::BoundsOf(record, kWidth, kHeight);
  return record;
}

// Edges may coincide, so a rectangle contains itself and an exact fit passes.
bool Contains(const PixelRect& outer, const PixelRect& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

struct BoundsCase {
  const char* what;
  float x, y, scaleX, scaleY, rotation, handle;
  PixelRect mustCover;  // every pixel the drawing touches
  PixelRect atMost;     // and not much more
};

class FrameDiffTest : public MenuTest {};

TEST_F(FrameDiffTest, BoundsCoverEveryPixelAPictureCanTouch) {
  const Picture picture = MakeFilledPicture(100, 20, 0xFFFFFFFF);
  const BoundsCase cases[] = {
      {"plain", 10, 20, 1, 1, 0, 0, {10, 20, 110, 40}, {9, 19, 111, 41}},
      {"fractional, a filtered sample reaches one more pixel", 10.5f, 20.25f, 1, 1, 0, 0,
       {10, 20, 111, 41}, {9, 19, 112, 42}},
      {"scaled", 10, 20, 2, 0.5f, 0, 0, {10, 20, 210, 30}, {9, 19, 211, 31}},
      // 100 x 20 turned 45 degrees about its centre on (400, 300): half
      // extents (100 + 20) / 2 / sqrt 2 = 42.4 each way.
      {"turned", 400, 300, 1, 1, 45, 50, {358, 258, 443, 343}, {356, 256, 445, 345}},
      {"clipped at the screen's edge", 750, 590, 1, 1, 0, 0, {750, 590, 800, 600},
       {749, 589, 800, 600}},
  };
  for (const BoundsCase& c : cases) {
    platform::DrawState state;
    state.scaleX = c.scaleX;
    state.scaleY = c.scaleY;
    state.rotation = c.rotation;
    state.handleX = c.handle;
    // The handle is given for x alone. At 50 it is half of the 100 pixel width, so y gets 10, half
    // of the 20 pixel height, and the picture turns about its centre.
    state.handleY = c.handle == 0 ? 0 : 10;
    const PixelRect bounds = PictureAt(picture, c.x, c.y, state).bounds;
    // Too small a box would leave stale pixels on the screen, too large a one would redraw for
    // nothing, so the result is held from both sides.
    EXPECT_TRUE(Contains(bounds, c.mustCover)) << c.what;
    EXPECT_TRUE(Contains(c.atMost, bounds)) << c.what;
  }
}

TEST_F(FrameDiffTest, TextBoundsCoverItsGlyphs) {
  DrawRecord record;
  record.kind = DrawRecord::Kind::kText;
  record.font = platform::FallbackFont();
  record.text = "Hi!";
  record.x = 10;
  record.y = 20;
  const PixelRect bounds = platform::BoundsOf(record, kWidth, kHeight);
  // Three 8 x 16 cells; the glyphs lie inside them.
  EXPECT_TRUE(Contains({9, 19, 35, 37}, bounds));
  // One 8 pixel cell, even padded, stays under 16, so empty bounds or those of a single letter
  // fail here.
  EXPECT_GT(bounds.x1 - bounds.x0, 16);
}

TEST_F(FrameDiffTest, OnlyWhatDiffersIsDamaged) {
  const Picture background = MakeFilledPicture(800, 600, 0xFF000000);
  const Picture dot = MakeFilledPicture(1, 1, 0xFF0000FF);
  const Picture button = MakeFilledPicture(100, 20, 0xFFFFFFFF);
  platform::DrawState tinted;
  tinted.red = 216;
  const std::vector<DrawRecord> shown = {PictureAt(background, 0, 0), PictureAt(button, 10, 10),
                                         PictureAt(button, 10, 500), PictureAt(dot, 5, 5)};
  EXPECT_TRUE(platform::ChangedArea(shown, shown).empty());

  std::vector<DrawRecord> hover = shown;
  // Place and size stay the same and only the red tint differs, so comparing bounds alone would
  // miss this change.
  hover[2] = PictureAt(button, 10, 500, tinted);
  // A moved drawing damages two places: the one it left at (5, 5) and the one it reached.
  hover[3] = PictureAt(dot, 700, 300);
  const std::vector<PixelRect> damage = platform::ChangedArea(shown, hover);
  ASSERT_EQ(damage.size(), 3u) << "the tinted button and the dot's two places, apart";
  std::int64_t area = 0;
  for (const PixelRect& rect : damage) area += std::int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
  // The padded button is 102 x 22 = 2244 pixels and each padded dot 3 x 3 = 9, so the limit is
  // 2262. One box around all three places would far exceed it.
  EXPECT_LE(area, 102 * 22 + 2 * 9) << "each padded by one pixel, no more";

  std::vector<DrawRecord> inserted = shown;
  // The later button and the dot move one index on, so the two lists no longer line up and differ
  // in length.
  inserted.insert(inserted.begin() + 2, PictureAt(button, 300, 300));
  const std::vector<PixelRect> grown = platform::ChangedArea(shown, inserted);
  bool covered = false;
  for (const PixelRect& rect : grown) covered |= Contains(rect, {300, 300, 400, 320});
  EXPECT_TRUE(covered) << "an added drawing is damage";
}

// A frame that does not start by covering the screen (the waiting box) is
// drawn over it whole; the menu frame after it redraws where the box was.
TEST_F(FrameDiffTest, FramesDrawnOverTheScreenLandWholeAndAreTakenBackAfter) {
  platform::Scene damage(target, kWidth, kHeight);
  testing_platform::Window().scene = &damage;
  auto menuFrame = [&] {
    platform::DrawPicture(imgSplash, 0, 0, 0);
    platform::DrawPicture(imgButton, 10, 10, 0);
  };
  menuFrame();
  EXPECT_TRUE(damage.FinishDrawing());
  damage.Present();
  menuFrame();
  EXPECT_FALSE(damage.FinishDrawing()) << "the same frame again changes nothing";
  target.calls.clear();
  platform::DrawRect(300, 200, 50, 40);
  EXPECT_TRUE(damage.FinishDrawing());
  damage.Present();
  ASSERT_EQ(target.calls.size(), 2u) << "the rectangle, then the present";
  target.calls.clear();
  menuFrame();
  EXPECT_TRUE(damage.FinishDrawing());
  ASSERT_EQ(damage.LastDamage().size(), 1u);
  EXPECT_TRUE(Contains(damage.LastDamage()[0], {300, 200, 350, 240}));
  EXPECT_EQ(target.Of(imgSplash).size(), 1u) << "the background under the box is redrawn";
  EXPECT_TRUE(target.Of(imgButton).empty()) << "the button lies elsewhere";
}

// Whether a picture hides what lies under it (a frame that starts with it
// covers the screen; it is drawn without blending) is found once for each
// version of its pixels: a write that opens a hole, or closes it, counts.
TEST_F(FrameDiffTest, OpacityFollowsEachWriteOfAPicturesPixels) {
  const Picture picture = MakeFilledPicture(4, 4, 0xFF336699);
  EXPECT_TRUE(platform::IsOpaque(*picture));
  EXPECT_TRUE(platform::IsOpaque(*picture)) << "asked again, unchanged";
  for (const std::uint32_t argb : {0x80336699u, 0xFF336699u}) {
    platform::LockPicture(picture, 0);
    platform::WritePixel(picture, 2, 1, argb);
    platform::UnlockPicture(picture, 0);
    EXPECT_EQ(platform::IsOpaque(*picture), argb >> 24 == 0xFF) << std::hex << argb;
  }
}

}  // namespace
}  // namespace testing_menu
