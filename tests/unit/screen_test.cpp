// The menu screen: what it draws in each state, in which order and colours,
// and what it finds under the pointer.
#include <algorithm>
#include <cmath>

#include "menu_fixture.h"

namespace testing_menu {
namespace {

using Kind = DrawCall::Kind;

// Alpha is left out of the comparison, so a test that cares about it checks it separately, as the
// shadow layers do.
bool SameColour(const platform::DrawState& state, int r, int g, int b) {
  return state.red == r && state.green == g && state.blue == b;
}

class ScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // Label, num and list position agree here, so gameList[3] is "game3" with num 3. Tests that
    // need another catalogue clear gameList first.
    for (int i = 0; i < 10; ++i) AddGame("game" + std::to_string(i), i);
  }

  void DrawScreen() {
    // Several tests draw more than once. Without the clear, an index such as
    // target.Of(imgButton)[0] would still point at the earlier frame's call.
    target.calls.clear();
    DrawMenuScreen();
  }
};

TEST_F(ScreenTest, IdleScreenDrawsInOrder) {
  // A point away from the buttons, so the white tints expected below are not darkened by hovering.
  PointAt(5, 5);
  DrawScreen();
  const auto& calls = target.calls;
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0].picture, imgSplash.get());
  EXPECT_FLOAT_EQ(calls[0].x, 0);
  EXPECT_EQ(calls[1].picture, imgTitle.get());
  EXPECT_FLOAT_EQ(calls[1].x, 40);  // 240 - 200
  EXPECT_FLOAT_EQ(calls[1].y, 48);  // 88 - 40

  // Four shadow layers at alpha 38, down and to the left, then the panel.
  for (int i = 1; i <= 4; ++i) {
    // Calls 0 and 1 are the splash and the title, so layer i sits at index 1 + i: layer 1 at (91,
    // 141) up to layer 4 at (88, 144).
    const DrawCall& layer = calls[1 + i];
    ASSERT_EQ(layer.kind, Kind::kRect);
    EXPECT_EQ(layer.state.alpha, 38);
    EXPECT_TRUE(SameColour(layer.state, 0, 0, 0));
    EXPECT_FLOAT_EQ(layer.x, 92 - i);
    EXPECT_FLOAT_EQ(layer.y, 140 + i);
  }
  // The panel has to follow its shadow, or the dark layers would cover it instead of showing along
  // its left and lower edges.
  const DrawCall& panel = calls[6];
  EXPECT_EQ(panel.kind, Kind::kRect);
  EXPECT_EQ(panel.state.alpha, 255);
  EXPECT_TRUE(SameColour(panel.state, 45, 119, 61));
  EXPECT_FLOAT_EQ(panel.x, 92);
  EXPECT_FLOAT_EQ(panel.y, 140);
  EXPECT_FLOAT_EQ(panel.width, 296);

  EXPECT_EQ(calls[7].picture, imgBlurb.get());
  const auto heading = target.Texts("Select a Game");
  ASSERT_EQ(heading.size(), 2u);
  EXPECT_TRUE(SameColour(heading[0].state, 40, 90, 50));  // shadow first
  EXPECT_TRUE(SameColour(heading[1].state, 255, 255, 255));
  EXPECT_EQ(heading[1].font, font24.get());
  ASSERT_EQ(target.Of(imgArrow).size(), 1u);
  EXPECT_FLOAT_EQ(target.Of(imgArrow)[0].x, 322);
  EXPECT_FLOAT_EQ(target.Of(imgArrow)[0].y, 374);
  EXPECT_EQ(target.Texts("Share on Twitter").size(), 1u);
  EXPECT_TRUE(target.Texts("Launch Game!").empty());

  // The list comes last: ten buttons 50 pixels apart at 1 x 1.14.
  const auto buttons = target.Of(imgButton);
  ASSERT_EQ(buttons.size(), 11u);  // the share button and ten list buttons
  for (int i = 0; i < 10; ++i) {
    // Index 0 is the share button, so list button i is at 1 + i.
    const DrawCall& button = buttons[1 + i];
    EXPECT_FLOAT_EQ(button.x, 490);
    // Rows are centred on 68 + 50 * i, and the scaled button is 45.6 high. Button 0 lands at
    // floor(68 - 22.8) = 45, button 9 at floor(518 - 22.8) = 495.
    EXPECT_FLOAT_EQ(button.y, std::floor(68 + 50 * i - 40 * 1.14f / 2));
    EXPECT_FLOAT_EQ(button.state.scaleY, 1.14f);
    EXPECT_TRUE(SameColour(button.state, 255, 255, 255));
  }
  EXPECT_EQ(calls.back().text, "game9");
}

TEST_F(ScreenTest, ShareButtonIsDrawnSmallAndTestedEightPixelsLeft) {
  // Column 132 is 33 pixels left of where the picture is drawn, so a hit here shows that the test
  // area does not follow the drawn outline.
  PointAt(132, 448);  // inside the test area only (x 132..331)
  DrawScreen();
  EXPECT_EQ(shareHover, 1);
  const DrawCall share = target.Of(imgButton)[0];
  EXPECT_FLOAT_EQ(share.x, 165);
  EXPECT_FLOAT_EQ(share.y, 453);
  EXPECT_FLOAT_EQ(share.state.scaleX, 0.75f);
  EXPECT_TRUE(SameColour(share.state, 216, 216, 216));

  PointAt(332, 470);  // just right of the test area
  DrawScreen();
  EXPECT_EQ(shareHover, 0);
  EXPECT_TRUE(SameColour(target.Of(imgButton)[0].state, 255, 255, 255));
}

TEST_F(ScreenTest, HoveredListButtonIsDarkenedAndRecorded) {
  // Row 118 is 68 + 50, the centre of button 1.
  PointAt(590, 118);
  DrawScreen();
  ASSERT_TRUE(hoveredGame);
  EXPECT_EQ(hoveredGame->num, 1);
  const auto buttons = target.Of(imgButton);
  // The neighbours on both sides are checked too, so a tint that leaks into the next button or
  // hits the wrong index is caught.
  EXPECT_TRUE(SameColour(buttons[1].state, 255, 255, 255));
  EXPECT_TRUE(SameColour(buttons[2].state, 216, 216, 216));
  EXPECT_TRUE(SameColour(buttons[3].state, 255, 255, 255));
  // Titles stay white on a darkened button.
  EXPECT_TRUE(SameColour(target.Texts("game1")[0].state, 255, 255, 255));
}

TEST_F(ScreenTest, PointerBetweenTwoButtonsHoversNeither) {
  // Button 0 reacts on rows 48..95, button 1 on rows 98..145.
  for (int y : {96, 97}) {
    PointAt(590, y);
    DrawScreen();
    EXPECT_FALSE(hoveredGame) << y;
    for (const DrawCall& button : target.Of(imgButton)) {
      EXPECT_TRUE(SameColour(button.state, 255, 255, 255)) << y;
    }
  }
  // Row 95 is the last that reacts for button 0, although its picture, drawn from row 45 and 45.6
  // high, has already ended near row 91.
  PointAt(590, 95);
  DrawScreen();
  ASSERT_TRUE(hoveredGame);
  EXPECT_EQ(hoveredGame->num, 0);
}

TEST_F(ScreenTest, LastOfOverlappingButtonsWinsAndAllAreTinted) {
  gameList.clear();
  imgButton = MakeFilledPicture(200, 80, 0xFF802020);  // tall enough to overlap the next row
  AddGame("first", 0);
  AddGame("second", 1);
  // Row 100 is within reach of both tall buttons, whose centres are at 68 and 118. hoveredGame
  // holds a single game, so the later one replaces the earlier, while the tint is decided button
  // by button.
  PointAt(590, 100);
  DrawScreen();
  ASSERT_TRUE(hoveredGame);
  EXPECT_EQ(hoveredGame->label, "second");
  const auto buttons = target.Of(imgButton);
  EXPECT_TRUE(SameColour(buttons[1].state, 216, 216, 216));
  EXPECT_TRUE(SameColour(buttons[2].state, 216, 216, 216));
}

TEST_F(ScreenTest, SelectedScreenShowsTheGameAndKeepsShareHover) {
  gameList[3]->blurb1 = "first line";
  gameList[3]->blurb2 = "";
  gameList[3]->preview = MakeFilledPicture(280, 160, 0xFF112233);
  // The handle is the centre of the 280 x 160 picture. Placed at x 240, its left edge comes out at
  // 240 - 140 = 100, as expected below.
  platform::SetHandle(gameList[3]->preview, 140, 80);
  selectedGame = gameList[3];
  // Set by hand before drawing: the pointer is not on the share button, so a screen that
  // recomputed the flag would reset it to 0.
  shareHover = 1;
  PointAt(240, 500);  // over the launch button
  DrawScreen();
  EXPECT_EQ(shareHover, 1);
  EXPECT_TRUE(target.Texts("Share on Twitter").empty());
  EXPECT_TRUE(target.Of(imgBlurb).empty());
  ASSERT_EQ(target.Of(gameList[3]->preview).size(), 1u);
  EXPECT_FLOAT_EQ(target.Of(gameList[3]->preview)[0].x, 100);

  const auto title = target.Texts("game3");
  ASSERT_EQ(title.size(), 3u);  // shadow, heading, list button
  EXPECT_TRUE(SameColour(title[0].state, 40, 90, 50));
  EXPECT_EQ(title[1].font, font24.get());
  // An empty second line is still drawn, at its own place.
  ASSERT_EQ(target.Texts("").size(), 1u);
  EXPECT_EQ(target.Texts("").front().font, font14.get());
  EXPECT_TRUE(SameColour(target.Texts("Press 'H' to view the Help file.")[0].state, 35, 100, 40));

  const auto play = target.Of(imgButtonPlay);
  ASSERT_EQ(play.size(), 1u);
  EXPECT_TRUE(SameColour(play[0].state, 240, 240, 96));
  const auto launch = target.Texts("Launch Game!");
  ASSERT_EQ(launch.size(), 2u);
  EXPECT_TRUE(SameColour(launch[0].state, 240, 240, 90));
  EXPECT_TRUE(SameColour(launch[1].state, 80, 80, 24));
  EXPECT_EQ(launch[1].font, font18.get());

  // Below the launch button now. Its resting tint is the darker 225, 225, 30, so hovering
  // brightens this button, whereas list buttons darken.
  PointAt(240, 560);
  DrawScreen();
  EXPECT_TRUE(SameColour(target.Of(imgButtonPlay)[0].state, 225, 225, 30));
}

TEST_F(ScreenTest, SelectedGameWithoutPreviewDrawsNoPicture) {
  selectedGame = gameList[0];
  DrawScreen();
  // Whatever is not one of these four pictures counts as a stray, so drawing imgBlurb or imgArrow
  // beside a selected game would fail as well.
  const bool drewOnPanel = std::any_of(target.calls.begin(), target.calls.end(), [](const DrawCall& c) {
    return c.kind == Kind::kPicture && c.picture != imgSplash.get() && c.picture != imgTitle.get() &&
           c.picture != imgButton.get() && c.picture != imgButtonPlay.get();
  });
  EXPECT_FALSE(drewOnPanel);
}

TEST_F(ScreenTest, LeavesTheDrawingStateNeutral) {
  for (GameButtonRef selection : {GameButtonRef(), gameList[2]}) {
    selectedGame = selection;
    // The pointer rests on button 0, so the frame has to set the dark tint and then undo it, with
    // and without a selection.
    PointAt(590, 68);
    DrawScreen();
    const platform::DrawState& state = platform::CurrentDrawState();
    EXPECT_TRUE(SameColour(state, 255, 255, 255));
    EXPECT_EQ(state.alpha, 255);
    EXPECT_FLOAT_EQ(state.scaleX, 1);
    EXPECT_FLOAT_EQ(state.scaleY, 1);
    // Addresses are compared: the current font must be the font18 object itself.
    EXPECT_EQ(&platform::CurrentFont(), font18.get());
  }
}

TEST_F(ScreenTest, EmptyCatalogueDrawsNoButtons) {
  gameList.clear();
  // The spot where button 0 would be, so a hover found here could not come from a listed game.
  PointAt(590, 68);
  DrawScreen();
  EXPECT_FALSE(hoveredGame);
  EXPECT_EQ(target.Of(imgButton).size(), 1u);  // the share button only
}

}  // namespace
}  // namespace testing_menu
