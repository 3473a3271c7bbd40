// Keys and pads in the input step: the focus walking the list and the share
// button, selecting what it lands on, launching, sharing, clearing; the ring
// it shows and the mouse ending it; and the screen drawing that ring.
#include <algorithm>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace testing_menu {
namespace {

// Feeds made-up key, pad and mouse events to the menu's input step, then compares the shared state
// (selectedGame, focusedGame, focusShown, shareFocus) and the record in Outside() of what was
// opened, started or exited. An event only takes effect in the Step() that follows it, and state
// carries over from one press to the next, so tables of cases put the focus and selection back
// before each case. The second fixture adds ring pictures and inspects the draw calls that
// DrawMenuScreen leaves in target.
class FocusTest : public MenuTest {
 protected:
  // Each game's num equals its place in gameList, so the numbers Index returns can be read as list
  // positions, 0 for the first and 9 for the last.
  void SetUp() override {
    MenuTest::SetUp();
    for (int i = 0; i < 10; ++i) AddGame("game" + std::to_string(i), i);
  }

  // A null game gives -1, the value the case tables use for idle or no focus.
  static int Index(const GameButtonRef& game) { return game ? game->num : -1; }

  // Presses and lets go of a key (or pad control), then runs a pass.
  static bool Press(int key) {
    // Both events arrive before the one pass, so this also requires a tap shorter than a pass to
    // count. The result is Step()'s: true once the press has ended the menu, as launching and
    // sharing do.
    platform::OnKeyDown(key, false);
    platform::OnKeyUp(key);
    return Step();
  }

  // Holds a key down over several passes: its press, then `repeats`
  // auto-repeats, one a pass.
  static void Hold(int key, int repeats) {
    // The second argument tells a fresh press (false) from an auto-repeat (true); the list wraps
    // on the first but not on the second. Each event gets its own pass, so a hold makes repeats +
    // 1 moves at most.
    platform::OnKeyDown(key, false);
    Step();
    for (int i = 0; i < repeats; ++i) {
      platform::OnKeyDown(key, true);
      Step();
    }
    platform::OnKeyUp(key);
  }
};

// The expected values are those after the last press; the states in between are not compared.
struct WalkCase {
  const char* name;
  int selectedBefore;         // -1: idle
  std::vector<int> presses;   // one pass each
  int selected;               // -1: idle
  int focused;                // -1: none
};

TEST_F(FocusTest, UpAndDownWalkTheListSelectingAndWrapOnAPress) {
  using platform::kKeyDown, platform::kKeyUp, platform::kKeyHome, platform::kKeyEnd,
      platform::kPadDown, platform::kPadUp;
  const WalkCase cases[] = {
      {"idle, Down starts at the first", -1, {kKeyDown}, 0, 0},
      {"idle, Up starts at the last", -1, {kKeyUp}, 9, 9},
      {"from the selected game, Down goes on", 4, {kKeyDown}, 5, 5},
      {"from the selected game, Up goes back", 4, {kKeyUp}, 3, 3},
      {"a press past the end wraps to the first", 9, {kKeyDown}, 0, 0},
      {"a press past the top wraps to the last", 0, {kKeyUp}, 9, 9},
      {"three down, one up", -1, {kKeyDown, kKeyDown, kKeyDown, kKeyUp}, 1, 1},
      {"Home", 6, {kKeyHome}, 0, 0},
      {"End", 2, {kKeyEnd}, 9, 9},
      {"End from idle", -1, {kKeyEnd}, 9, 9},
      {"the pad's directions as the arrows", 4, {kPadDown, kPadDown, kPadUp}, 5, 5},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case leaves its focus and selection behind, and a walk would otherwise go on
    // from there.
    HideFocus();
    selectedGame = c.selectedBefore < 0 ? nullptr : gameList[c.selectedBefore];
    // Walking the list must never end the menu, hence false for every press.
    for (int key : c.presses) EXPECT_FALSE(Press(key));
    EXPECT_EQ(Index(selectedGame), c.selected);
    EXPECT_EQ(Index(focusedGame), c.focused);
    EXPECT_EQ(focusShown, 1);
    EXPECT_EQ(shareFocus, 0);
  }
  // The record is not reset between cases, so one look here covers them all.
  EXPECT_TRUE(Outside().opened.empty());
  EXPECT_TRUE(Outside().started.empty());
}

TEST_F(FocusTest, HeldKeysRepeatButStopAtTheEnds) {
  selectedGame = gameList[6];
  // From 6 the press gives 7 and two repeats give 8 and 9; the other three must not wrap to 0.
  Hold(platform::kKeyDown, 5);
  EXPECT_EQ(Index(selectedGame), 9) << "a press and two repeats reach the end; the rest stop";
  // Nine of the thirteen moves take 9 down to 0, and the last four stay there.
  Hold(platform::kKeyUp, 12);
  EXPECT_EQ(Index(selectedGame), 0);
  // Starting at 0, the press wraps to 9 and the three repeats give 8, 7 and 6.
  Hold(platform::kPadUp, 3);
  EXPECT_EQ(Index(selectedGame), 6) << "the press wraps round; its repeats go on";
  Hold(platform::kPadDown, 6);
  EXPECT_EQ(Index(selectedGame), 9);
}

TEST_F(FocusTest, ReturnSpaceKeypadEnterAndPadALaunchTheSelectedGame) {
  for (int key :
       {platform::kKeyReturn, platform::kKeySpace, platform::kKeyKeypadEnter, platform::kPadA}) {
    SCOPED_TRACE(key);
    // A fresh record for each key, so that the counts of one below belong to this key alone.
    Outside() = OutsideRecord{};
    HideFocus();
    selectedGame = gameList[3];  // by the mouse: the ring is not showing
    ASSERT_TRUE(Press(key));
    ASSERT_EQ(Outside().started.size(), 1u);
    EXPECT_EQ(Outside().started[0], std::vector<std::string>{"games/game3/game3.exe"});
    EXPECT_EQ(Outside().sleeps, std::vector<int>{800}) << "the same sequence as the launch button";
    EXPECT_EQ(Outside().exitCodes, std::vector<int>{0});
    EXPECT_EQ(target.Texts("Please Wait...").size(), 1u);
    // Drops this key's waiting box, or the next key would find two.
    target.calls.clear();
  }
}

TEST_F(FocusTest, BackspaceClearsAndReturnSelectsTheFocusedGameAgain) {
  Press(platform::kKeyDown);
  Press(platform::kKeyDown);
  ASSERT_EQ(Index(selectedGame), 1);
  // Selection and focus are separate: clearing empties selectedGame but keeps focusedGame, which
  // is what lets the next Return select game 1 again.
  EXPECT_FALSE(Press(platform::kKeyBackspace));
  EXPECT_FALSE(selectedGame) << "back to the idle panel";
  EXPECT_EQ(Index(focusedGame), 1) << "the focus stays where it was";
  EXPECT_FALSE(Press(platform::kKeyReturn)) << "with nothing selected Return selects, not launches";
  EXPECT_EQ(Index(selectedGame), 1);
  EXPECT_FALSE(Press(platform::kPadB));
  EXPECT_FALSE(selectedGame);
  EXPECT_FALSE(Press(platform::kPadA));
  EXPECT_EQ(Index(selectedGame), 1);
  EXPECT_TRUE(Outside().started.empty());

  // With nothing selected and no focus, Return has nothing to act on: it
  // only shows the ring, on the first game.
  HideFocus();
  selectedGame.reset();
  EXPECT_FALSE(Press(platform::kKeyReturn));
  EXPECT_FALSE(selectedGame);
  EXPECT_EQ(Index(focusedGame), 0);
}

TEST_F(FocusTest, LeftReachesTheShareButtonOnlyInIdleAndReturnShares) {
  selectedGame = gameList[2];
  Press(platform::kKeyLeft);
  EXPECT_EQ(shareFocus, 0) << "the share button is not there while a game is selected";

  // Left only reaches the share button in idle, so the selection is cleared first; the focus still
  // remembers game 2.
  Press(platform::kKeyBackspace);
  Press(platform::kKeyLeft);
  EXPECT_EQ(shareFocus, 1);
  Press(platform::kKeyRight);
  EXPECT_EQ(shareFocus, 0);
  EXPECT_EQ(Index(selectedGame), 2) << "Right goes back to the list button the focus left";

  // Right has just selected game 2 again, so idle has to be restored before the pad's Left can
  // work.
  Press(platform::kPadB);
  Press(platform::kPadLeft);
  ASSERT_EQ(shareFocus, 1);
  Press(platform::kKeyDown);
  EXPECT_EQ(shareFocus, 0);
  EXPECT_EQ(Index(selectedGame), 2) << "Down goes back to it too";

  // Forgets the remembered list button as well, so that Right has none to go back to.
  HideFocus();
  selectedGame.reset();
  Press(platform::kKeyLeft);
  Press(platform::kKeyRight);
  EXPECT_EQ(Index(selectedGame), 0) << "from nowhere, Right lands on the first";

  Press(platform::kKeyBackspace);
  Press(platform::kKeyLeft);
  // Sharing ends the menu just as launching does, so this pass returns true.
  ASSERT_TRUE(Press(platform::kKeyReturn));
  EXPECT_EQ(Outside().opened, std::vector<std::string>{ShareAddress()});
  EXPECT_EQ(Outside().exitCodes, std::vector<int>{0});
  EXPECT_TRUE(Outside().started.empty());
}

TEST_F(FocusTest, MouseEndsTheRingAndTheNextKeyStartsFromTheSelection) {
  Press(platform::kKeyDown);
  Press(platform::kKeyDown);
  ASSERT_EQ(focusShown, 1);

  PointAt(50, 50);
  Step();
  EXPECT_EQ(focusShown, 0) << "a mouse move ends the ring";
  EXPECT_FALSE(focusedGame);
  EXPECT_EQ(Index(selectedGame), 1) << "and leaves the selection alone";

  // The mouse move dropped the focus on game 1, so Down must count from the selection: 7 gives 8,
  // where a stale focus would give 2.
  selectedGame = gameList[7];  // a click on a list button
  Press(platform::kKeyDown);
  EXPECT_EQ(Index(selectedGame), 8);

  for (int button : {platform::kMouseLeft, platform::kMouseRight, platform::kMouseMiddle}) {
    platform::OnMouseDown(button);
    platform::OnMouseUp(button);
    hoveredGame = gameList[8];
    Step();
    EXPECT_EQ(focusShown, 0) << "button " << button;
    // Brings the ring back, so that the next button also has one to end.
    Press(platform::kKeyDown);
    ASSERT_EQ(focusShown, 1);
  }
}

TEST_F(FocusTest, HKeepsItsMeaningAndShowsNoRingWhilePadYActsAsH) {
  selectedGame = gameList[4];
  Press(platform::kKeyH);
  EXPECT_EQ(Outside().opened.size(), 1u);
  EXPECT_EQ(focusShown, 0) << "H is a mouse user's key";
  EXPECT_FALSE(focusedGame);

  Press(platform::kPadY);
  // The record still holds the address H opened, which makes the two directly comparable.
  ASSERT_EQ(Outside().opened.size(), 2u);
  EXPECT_EQ(Outside().opened[1], Outside().opened[0]);
  EXPECT_EQ(Index(selectedGame), 4);
  EXPECT_EQ(focusShown, 1);

  selectedGame.reset();
  Press(platform::kPadY);
  EXPECT_EQ(Outside().opened.size(), 2u) << "Y in idle does nothing, as H";
}

// Every first press shows the ring. One that moves the focus nowhere puts it
// on the first game and does nothing more; H alone keeps showing none.
TEST_F(FocusTest, TheFirstPressShowsTheRingWhereverItGoes) {
  // Unlike in WalkCase, a focused value of -1 means here that the share button has the focus.
  struct FirstPress {
    const char* name;
    int key;
    int selectedBefore;  // -1: idle
    int focused;         // -1: the share button
    int selected;
  };
  using namespace platform;
  const FirstPress cases[] = {
      {"Return in idle", kKeyReturn, -1, 0, -1},
      {"Space in idle", kKeySpace, -1, 0, -1},
      {"keypad Enter in idle", kKeyKeypadEnter, -1, 0, -1},
      {"pad A in idle", kPadA, -1, 0, -1},
      {"Right in idle", kKeyRight, -1, 0, -1},
      {"pad Back in idle", kPadBack, -1, 0, -1},
      {"Backspace in idle", kKeyBackspace, -1, 0, -1},
      {"Left in idle: the share button", kKeyLeft, -1, -1, -1},
      {"Down in idle: the first game, chosen", kKeyDown, -1, 0, 0},
      {"Up in idle: the last game, chosen", kKeyUp, -1, 9, 9},
      {"pad Back with a game chosen: on it", kPadBack, 4, 4, 4},
      {"Right with a game chosen: on it", kKeyRight, 4, 4, 4},
  };
  for (const FirstPress& c : cases) {
    SCOPED_TRACE(c.name);
    HideFocus();
    selectedGame = c.selectedBefore < 0 ? nullptr : gameList[c.selectedBefore];
    EXPECT_FALSE(Press(c.key)) << "the first press ended the menu";
    EXPECT_EQ(focusShown, 1);
    EXPECT_EQ(shareFocus, c.focused < 0 ? 1 : 0);
    // With the share button focused, no claim is made about focusedGame.
    if (c.focused >= 0) {
      EXPECT_EQ(Index(focusedGame), c.focused);
    }
    EXPECT_EQ(Index(selectedGame), c.selected);
    EXPECT_TRUE(Outside().opened.empty());
    EXPECT_TRUE(Outside().started.empty());
  }
  // The ring on a game not chosen: Return now chooses it, as after Backspace.
  HideFocus();
  selectedGame.reset();
  // The first Return only shows the ring on game 0 and the second selects it; a launch would take
  // a third.
  Press(platform::kKeyReturn);
  Press(platform::kKeyReturn);
  EXPECT_EQ(Index(selectedGame), 0);
  EXPECT_TRUE(Outside().started.empty());
}

TEST_F(FocusTest, ClicksStillActOnTheHoverWhileTheRingShows) {
  // End leaves focus and selection on game 9, so a click that followed the ring rather than the
  // hover would not give 2.
  Press(platform::kKeyEnd);
  hoveredGame = gameList[2];
  platform::OnMouseDown(platform::kMouseLeft);
  platform::OnMouseUp(platform::kMouseLeft);
  Step();
  EXPECT_EQ(Index(selectedGame), 2);
  EXPECT_EQ(focusShown, 0);
}

// ---- The ring on the screen ------------------------------------------------

class FocusRingScreenTest : public FocusTest {
 protected:
  void SetUp() override {
    FocusTest::SetUp();
    // The sizes matter to the position checks: half of 218 x 64 is 109 and 32, half of 168 x 48 is
    // 84 and 24.
    imgFocus = MakeFilledPicture(218, 64, 0xFFFFD05C);
    imgFocusShare = MakeFilledPicture(168, 48, 0xFFFFD05C);
  }

  std::vector<DrawCall> DrawScreen() {
    // Emptied first so that the result is a single frame. The calls also stay in target, where
    // target.Of reads the latest frame.
    target.calls.clear();
    DrawMenuScreen();
    return target.calls;
  }
};

TEST_F(FocusRingScreenTest, NoRingNoChange) {
  // The pointer stays put for both frames, so only the focus state differs between them.
  PointAt(590, 118);
  const std::vector<DrawCall> plain = DrawScreen();
  focusedGame = gameList[3];
  shareFocus = 1;  // focus state with the ring off draws nothing
  const std::vector<DrawCall> withFocusState = DrawScreen();
  ASSERT_EQ(plain.size(), withFocusState.size());
  EXPECT_TRUE(target.Of(imgFocus).empty());
  EXPECT_TRUE(target.Of(imgFocusShare).empty());
}

TEST_F(FocusRingScreenTest, RingIsDrawnAfterTheListUnscaledAndCentredOnTheButton) {
  selectedGame = gameList[3];
  Press(platform::kKeyDown);
  ASSERT_EQ(Index(focusedGame), 4);
  // List buttons are 50 pixels apart from y = 68, so game 4 is centred at 68 + 4 * 50 = 268.
  PointAt(590, 268);  // the pointer over the focused button: its tint stays
  const auto calls = DrawScreen();
  ASSERT_FALSE(calls.empty());
  // Being the last call, the ring lies on top of everything else in the frame.
  const DrawCall& ring = calls.back();
  ASSERT_EQ(ring.picture, imgFocus.get());
  EXPECT_FLOAT_EQ(ring.x, 590 - 109);
  EXPECT_FLOAT_EQ(ring.y, 268 - 32);
  EXPECT_FLOAT_EQ(ring.state.scaleX, 1);
  EXPECT_FLOAT_EQ(ring.state.scaleY, 1);
  EXPECT_EQ(ring.state.red, 255);
  EXPECT_EQ(ring.state.blue, 255) << "drawn untinted";
  EXPECT_EQ(hoveredGame, gameList[4]);
  // The hovered button is tinted to 216 while the ring keeps 255, so the tint must not carry over
  // into the ring's drawing.
  EXPECT_EQ(target.Of(imgButton)[4].state.red, 216);

  Press(platform::kKeyBackspace);
  Press(platform::kKeyLeft);
  const auto idle = DrawScreen();
  EXPECT_EQ(idle.back().picture, imgFocusShare.get());
  EXPECT_FLOAT_EQ(idle.back().x, 240 - 84);
  EXPECT_FLOAT_EQ(idle.back().y, 468 - 24);
  EXPECT_TRUE(target.Of(imgFocus).empty());
}

TEST_F(FocusRingScreenTest, PlainOutlineStandsInForAMissingRingPicture) {
  imgFocus.reset();
  Press(platform::kKeyHome);
  const auto calls = DrawScreen();
  ASSERT_GE(calls.size(), 4u);
  // Four gold bars, together a frame 3 pixels wide lying 3 pixels outside the
  // first button (200 x 45.6 on screen, centred on (590, 68)).
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  // The outline is drawn last, so its bars are the final four calls; their joint bounds give the
  // frame's outer edge.
  for (std::size_t i = calls.size() - 4; i < calls.size(); ++i) {
    const DrawCall& bar = calls[i];
    ASSERT_EQ(bar.kind, DrawCall::Kind::kRect);
    EXPECT_EQ(bar.state.red, 255);
    EXPECT_EQ(bar.state.green, 208);
    EXPECT_EQ(bar.state.blue, 92);
    left = std::min(left, bar.x);
    right = std::max(right, bar.x + bar.width);
    top = std::min(top, bar.y);
    bottom = std::max(bottom, bar.y + bar.height);
    // The button spans 490 to 690 across and 45.2 to 90.8 down. With the 3-pixel gap that makes
    // 487 to 693 and about 43 to 94, and each bar must lie wholly beyond one of those sides.
    const bool clearOfTheGap = bar.x + bar.width <= 487 || bar.x >= 693 ||
                               bar.y + bar.height <= 43 || bar.y >= 94;
    EXPECT_TRUE(clearOfTheGap) << "bar " << i << " covers the button or the gap around it";
  }
  EXPECT_NEAR(left, 484, 1);
  EXPECT_NEAR(right, 696, 1);
  // Half the button's height, then 3 pixels of gap and 3 of bar: 68 - 22.8 - 6 = 39.2, with a
  // pixel allowed for rounding.
  EXPECT_NEAR(top, 68 - 22.8f - 6, 1);
  EXPECT_NEAR(bottom, 68 + 22.8f + 6, 1);
  // The gold must not stay in the draw state, or whatever is drawn next would be tinted with it.
  const platform::DrawState after = platform::CurrentDrawState();
  EXPECT_EQ(after.red, 255);
  EXPECT_EQ(after.blue, 255);
}

}  // namespace
}  // namespace testing_menu
