// The input step: what one pass does with the clicks and H presses that
// arrived since the last, given what the last screen found under the pointer.
#include "menu_fixture.h"

namespace testing_menu {
namespace {

enum class Action { kNone, kShare, kLaunch };

struct StepCase {
  const char* name;
  int selected;   // -1: idle
  int hovered;    // -1: none
  int shareHovered;
  int clicks;
  int pointerX, pointerY;
  int expectedSelected;  // -1: idle
  Action expectedAction;
};

class InputStepTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (int i = 0; i < 10; ++i) AddGame("game" + std::to_string(i), i);
  }

  static GameButtonRef Game(int index) { return index < 0 ? nullptr : gameList[index]; }

  static void Click(int times) {
    for (int i = 0; i < times; ++i) {
      platform::OnMouseDown(platform::kMouseLeft);
      platform::OnMouseUp(platform::kMouseLeft);
    }
  }
};

TEST_F(InputStepTest, ClicksAsATable) {
  const StepCase cases[] = {
      {"idle, click on a list button selects", -1, 4, 0, 1, 590, 268, 4, Action::kNone},
      {"selected, click on another list button switches", 2, 7, 0, 1, 590, 418, 7, Action::kNone},
      {"selected, click on the same button keeps it", 2, 2, 0, 1, 590, 168, 2, Action::kNone},
      {"selected, click on nothing clears", 2, -1, 0, 1, 50, 50, -1, Action::kNone},
      {"idle, click on nothing stays idle", -1, -1, 0, 1, 50, 50, -1, Action::kNone},
      {"idle, click on share shares", -1, -1, 1, 1, 200, 470, -1, Action::kShare},
      {"selected, click in the launch area launches", 5, -1, 0, 1, 240, 520, 5, Action::kLaunch},
      {"launch area lower rows", 5, -1, 0, 1, 240, 547, 5, Action::kLaunch},
      {"launch area starts at row 500", 5, -1, 0, 1, 240, 500, 5, Action::kLaunch},
      {"top rows of the drawn launch button deselect", 5, -1, 0, 1, 240, 499, -1, Action::kNone},
      {"below the launch area deselects", 5, -1, 0, 1, 240, 548, -1, Action::kNone},
      {"launch area left edge", 5, -1, 0, 1, 140, 520, 5, Action::kLaunch},
      {"left of the launch area deselects", 5, -1, 0, 1, 139, 520, -1, Action::kNone},
      {"no click does nothing", 5, 1, 1, 0, 240, 520, 5, Action::kNone},
      {"two clicks in one frame do nothing", -1, 4, 0, 2, 590, 268, -1, Action::kNone},
      {"two clicks on share do nothing", -1, -1, 1, 2, 200, 470, -1, Action::kNone},
      {"three clicks on launch do nothing", 5, -1, 0, 3, 240, 520, 5, Action::kNone},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outside() = OutsideRecord{};
    selectedGame = Game(c.selected);
    hoveredGame = Game(c.hovered);
    shareHover = c.shareHovered;
    RestAt(c.pointerX, c.pointerY);
    Click(c.clicks);
    const bool ended = Step();
    EXPECT_EQ(ended, c.expectedAction != Action::kNone);
    EXPECT_EQ(selectedGame, Game(c.expectedSelected));
    EXPECT_EQ(Outside().opened.size(), c.expectedAction == Action::kShare ? 1u : 0u);
    EXPECT_EQ(Outside().started.size(), c.expectedAction == Action::kLaunch ? 1u : 0u);
    if (ended) {
      EXPECT_EQ(Outside().exitCodes, std::vector<int>{0});
    }
    platform::MouseHits(platform::kMouseLeft);  // drop what the case left unread
  }
}

// The pointer rests on the share button while a key or pad selects a game;
// the pointer then goes to the launch button and clicks. The idle screen's
// share hover must not outlive the selection: the click launches.
TEST_F(InputStepTest, ASelectionByKeysThenAClickOnLaunchLaunches) {
  struct KeysCase {
    const char* name;
    std::vector<int> keys;  // one pass each
    int selected;
  };
  using platform::kKeyDown, platform::kKeyUp, platform::kKeyHome, platform::kKeyEnd,
      platform::kKeyBackspace, platform::kKeyReturn, platform::kPadDown;
  const KeysCase cases[] = {
      {"Down", {kKeyDown}, 0},
      {"Up", {kKeyUp}, 9},
      {"Home", {kKeyHome}, 0},
      {"End", {kKeyEnd}, 9},
      {"the pad's D-pad", {kPadDown}, 0},
      {"Down, Backspace, then Return on the ring", {kKeyDown, kKeyBackspace, kKeyReturn}, 0},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    Outside() = OutsideRecord{};
    HideFocus();
    selectedGame.reset();
    hoveredGame.reset();
    PointAt(200, 470);
    shareHover = 1;  // what the idle screen found under the resting pointer
    for (int key : c.keys) {
      platform::OnKeyDown(key, false);
      platform::OnKeyUp(key);
      ASSERT_FALSE(Step());
      // Backspace shows the idle screen again, which finds the share button.
      if (!selectedGame) shareHover = 1;
    }
    ASSERT_EQ(selectedGame, Game(c.selected));
    PointAt(240, 520);
    Click(1);
    EXPECT_TRUE(Step());
    EXPECT_TRUE(Outside().opened.empty()) << "the click shared";
    ASSERT_EQ(Outside().started.size(), 1u) << "the click did not launch";
  }
}

TEST_F(InputStepTest, ClearingTheSelectionClearsTheHoverToo) {
  selectedGame = gameList[1];
  PointAt(50, 50);
  Click(1);
  Step();
  EXPECT_FALSE(selectedGame);
  EXPECT_FALSE(hoveredGame);
}

TEST_F(InputStepTest, EachCountCoversOneFrame) {
  hoveredGame = gameList[3];
  Click(1);
  Step();
  EXPECT_EQ(selectedGame, gameList[3]);
  hoveredGame = gameList[6];
  Step();  // the click was read by the previous pass
  EXPECT_EQ(selectedGame, gameList[3]);
}

TEST_F(InputStepTest, HelpKeyOpensTheSelectedGamesPageOnce) {
  Step();
  platform::OnKeyDown(platform::kKeyH, false);
  Step();
  EXPECT_TRUE(Outside().opened.empty()) << "H in idle does nothing";

  selectedGame = gameList[8];
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnKeyDown(platform::kKeyH, true);  // auto-repeat while held
  EXPECT_FALSE(Step());
  platform::OnKeyDown(platform::kKeyH, true);
  EXPECT_FALSE(Step());
  ASSERT_EQ(Outside().opened.size(), 1u);
  EXPECT_NE(Outside().opened[0].find("games/game8/about.html"), std::string::npos);
  EXPECT_EQ(selectedGame, gameList[8]);

  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  Step();
  EXPECT_EQ(Outside().opened.size(), 1u) << "two presses in one frame do nothing";
}

}  // namespace
}  // namespace testing_menu
