// What clicks and the H key do, seen from outside: selecting, switching and
// clearing a game, launching it (the waiting box, then the probe game's own
// record of how it was started), sharing and opening help pages through the
// stand-in opener.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/probe_menu.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Background only, as the neutral point is.
constexpr int kEmptyX = 450;
constexpr int kEmptyY = 560;

// The launch button is tinted for pointer rows 488..535, one row more than
// it is drawn over, though a click launches only on rows 500..547.
constexpr int kLaunchTopRowY = 492;
constexpr int kLaunchHoverY = 520;
// A point of its body, left of "Launch Game!", and the same point of its picture.
constexpr int kLaunchBodyX = 150;
constexpr int kLaunchBodyY = 508;
constexpr int kLaunchPictureX = 10;
constexpr int kLaunchPictureY = 20;
constexpr Rgb kLaunchTint{225, 225, 30};
constexpr Rgb kLaunchHoverTint{240, 240, 96};

// The waiting box: an 8-pixel frame around the darker inside, centred on (400, 280).
constexpr Rgb kBoxFrame{32, 96, 32};
constexpr int kBoxFrameX = 400;
constexpr int kBoxFrameY = 208;
constexpr int kBoxPointerX = 400;
constexpr int kBoxPointerY = 230;
constexpr Ms kWaitingBoxShown{800};
// What a poll may lose of it: noticing the box late on a busy machine.
constexpr Ms kWaitingBoxSlack{300};

constexpr Ms kHeldKey{1000};
constexpr Ms kBetweenKeyPresses{100};

std::uint8_t Tinted(std::uint8_t channel, std::uint8_t tint) {
  return std::uint8_t((channel * tint + 127) / 255);
}
Rgb Tinted(Rgb colour, Rgb tint) {
  return {Tinted(colour.r, tint.r), Tinted(colour.g, tint.g), Tinted(colour.b, tint.b)};
}

class MenuActionsTest : public ProbeMenuTest {
 protected:
  ::testing::AssertionResult ClickAt(Window window, int x, int y) {
    auto shown = PointerShownAt(window, x, y);
    if (shown) Click(dpy(), Button1);
    return shown;
  }

  // Clicks list button `index` and waits for its preview in the panel.
  ::testing::AssertionResult SelectGame(Window window, int index) {
    auto clicked = ClickAt(window, kListX, kListTop + kListSpacing * index);
    if (!clicked) return clicked;
    return PreviewShown(window, index);
  }

  ::testing::AssertionResult LaunchButtonShows(Window window, Rgb tint) {
    const auto picture = LoadPngFile(stage().dir() / "menu/button_play.png");
    if (!picture) return ::testing::AssertionFailure() << "menu/button_play.png does not decode";
    const Rgb expected = Tinted(picture->At(kLaunchPictureX, kLaunchPictureY), tint);
    return WindowPixelBecomes(window, kLaunchBodyX, kLaunchBodyY, expected, kTolerance);
  }

  // Waits for the opener's log to hold at least `count` calls.
  bool WaitForOpenerCalls(std::size_t count, Ms timeout = Ms(5000)) const {
    return WaitUntil([&] { return OpenerCalls().size() >= count; }, timeout, Ms(10));
  }
};

TEST_F(MenuActionsTest, ClicksSelectSwitchAndClearTheGameShownInThePanel) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Rgb blurb = PanelProbeOf("menu/previews/blurb.png");
  ASSERT_FALSE(Near(PanelProbeOf(PreviewOf(0)), blurb, kTolerance)) << "pictures too alike to tell apart";
  ASSERT_FALSE(Near(PanelProbeOf(PreviewOf(3)), blurb, kTolerance)) << "pictures too alike to tell apart";
  ASSERT_FALSE(Near(PanelProbeOf(PreviewOf(3)), PanelProbeOf(PreviewOf(0)), kTolerance))
      << "pictures too alike to tell apart";

  ASSERT_TRUE(SelectGame(window, 0)) << "clicking the first list button must select its game";
  EXPECT_TRUE(LaunchButtonShows(window, kLaunchTint)) << "the launch button is yellow";
  ASSERT_TRUE(PointerShownAt(window, kLaunchX, kLaunchHoverY));
  EXPECT_TRUE(LaunchButtonShows(window, kLaunchHoverTint)) << "and brighter under the pointer";

  EXPECT_TRUE(SelectGame(window, 3)) << "clicking another list button must switch to its game";

  ASSERT_TRUE(ClickAt(window, kEmptyX, kEmptyY));
  EXPECT_TRUE(IdlePanelShown(window)) << "a click on the background must clear the selection";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
  EXPECT_FALSE(fs::exists(probeRecord())) << "no game may start";
}

// A tap sends the motion and the press at once: the press must act on a
// screen drawn with the pointer where it pressed, not on the share button
// that the pointer rested on in the frame before.
TEST_F(MenuActionsTest, ATapOnAGameWhileThePointerRestsOnShareSelectsTheGame) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(PointerShownAt(window, kShareX, kShareY));
  Tap(dpy(), window, kListX, ListY(0));
  EXPECT_TRUE(PreviewShown(window, 0)) << "the tapped game must be chosen";
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_TRUE(OpenerCalls().empty()) << "the tap shared";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

TEST_F(MenuActionsTest, LaunchShowsTheWaitingBoxThenStartsTheSelectedGameInItsFolderAndEnds) {
  constexpr int kLaunched = 3;
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  // Selected first and then switched: the launch must follow the switch.
  ASSERT_TRUE(SelectGame(window, 0));
  ASSERT_TRUE(SelectGame(window, kLaunched));
  const Geometry origin = ClientGeometry(dpy(), window);

  ASSERT_TRUE(ClickAt(window, kLaunchX, kLaunchClickY)) << "below the drawn button, in its click area";
  ASSERT_TRUE(WindowPixelBecomes(window, kBoxInsideX, kBoxInsideY, kBoxInside, kTolerance))
      << "the waiting box must show\n" << ProgramOutput();
  const auto boxSeen = Clock::now();
  EXPECT_TRUE(WindowPixelBecomes(window, kBoxFrameX, kBoxFrameY, kBoxFrame, kTolerance, Ms(0)))
      << "the waiting box's frame";

  // While it waits the menu draws nothing more: the pointer pixel must not
  // follow the pointer into the box.
  MovePointer(dpy(), window, kBoxPointerX, kBoxPointerY);
  bool drewPointer = false;
  const bool started = WaitUntil(
      [&] {
        drewPointer = drewPointer ||
                      ReadPixel(dpy(), origin.x + kBoxPointerX, origin.y + kBoxPointerY) == kPointerPixel;
        return fs::exists(probeRecord());
      },
      Ms(10000));
  const auto waited = std::chrono::duration_cast<Ms>(Clock::now() - boxSeen);
  ASSERT_TRUE(started) << "the game never started\n" << ProgramOutput();
  EXPECT_FALSE(drewPointer) << "the menu drew a frame while the waiting box was up";
  EXPECT_GE(waited, kWaitingBoxShown - kWaitingBoxSlack)
      << "the game started only " << waited.count() << " ms after the waiting box showed";

  const auto record = WaitForProbeRecord(probeRecord(), Ms(2000));
  ASSERT_TRUE(record.has_value()) << ReadFile(probeRecord());
  EXPECT_EQ(record->cwd, fs::canonical(stage().dir() / "games" / kGames[kLaunched].dir).string());
  // The game is started by its full path inside its folder.
  EXPECT_EQ(record->argv, std::vector<std::string>{
    fs::canonical(stage().dir() / "games" / kGames[kLaunched].dir).string() + "/" +
    kGames[kLaunched].exe});
  EXPECT_TRUE(record->sessionLeader) << "the game must run in a session of its own";
  EXPECT_EQ(record->fds, (std::vector<int>{0, 1, 2})) << "the game must hold descriptors 0..2 only";

  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

TEST_F(MenuActionsTest, ClickOnTheLaunchButtonsTopRowsDeselectsInsteadOfLaunching) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(SelectGame(window, 0));
  ASSERT_TRUE(PointerShownAt(window, kLaunchX, kLaunchTopRowY));
  ASSERT_TRUE(LaunchButtonShows(window, kLaunchHoverTint)) << "the pointer is on the drawn button";

  Click(dpy(), Button1);
  EXPECT_TRUE(IdlePanelShown(window)) << "the click must clear the selection";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
  EXPECT_FALSE(fs::exists(probeRecord())) << "no game may start";
}

TEST_F(MenuActionsTest, ShareButtonOnlyActsInIdleThenOpensTheShareAddressAndEnds) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Rgb untinted = WindowPixel(window, kShareBodyX, kShareBodyY);
  const Rgb hovered = Tinted(untinted, {216, 216, 216});

  // With a game selected the share button is not there: the click clears
  // the selection, nothing opens and the menu stays.
  ASSERT_TRUE(SelectGame(window, 0));
  ASSERT_TRUE(ClickAt(window, kShareX, kShareY));
  ASSERT_TRUE(IdlePanelShown(window)) << "the click must clear the selection";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
  EXPECT_TRUE(OpenerCalls().empty()) << "nothing may be opened while a game is selected";

  // Back in idle, with the share button hovered in the last screen.
  ASSERT_TRUE(WindowPixelBecomes(window, kShareBodyX, kShareBodyY, hovered, kTolerance));
  Click(dpy(), Button1);
  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  ASSERT_TRUE(WaitForOpenerCalls(1)) << "the share address was never opened\n" << ProgramOutput();
  EXPECT_EQ(OpenerCalls(), (std::vector<std::vector<std::string>>{{kShareAddress}}));
}

TEST_F(MenuActionsTest, HelpKeyOpensTheSelectedGamesPageOncePerPressEvenWhenHeld) {
  constexpr int kSelected = 5;
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(SelectGame(window, kSelected));

  // Held past the server's repeat delay (660 ms), so the key repeats.
  PressKey(dpy(), XK_h);
  std::this_thread::sleep_for(kHeldKey);
  ReleaseKey(dpy(), XK_h);
  ASSERT_TRUE(WaitForOpenerCalls(1)) << "H opened nothing\n" << ProgramOutput();
  // A new press opens it again; a held key that had counted more than once
  // would show up here as a third call. A release followed by a press within
  // 2 ms is taken for auto-repeat, so the finger rests a moment first.
  std::this_thread::sleep_for(kBetweenKeyPresses);
  TapKey(dpy(), XK_h);
  ASSERT_TRUE(WaitForOpenerCalls(2)) << "a second press of H opened nothing\n" << ProgramOutput();
  std::this_thread::sleep_for(kQuietPeriod);

  const std::string help = HelpAddressOf(kSelected);
  EXPECT_EQ(OpenerCalls(), (std::vector<std::vector<std::string>>{{help}, {help}}));
  EXPECT_TRUE(program().Running()) << "the menu must stay open\n" << ProgramOutput();
  EXPECT_TRUE(PreviewShown(window, kSelected)) << "and keep the game selected";
}

TEST_F(MenuActionsTest, HelpKeyInIdleOpensNothing) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  TapKey(dpy(), XK_h);

  // The press above is handled before the selection below; only the press
  // made with a game selected may open anything.
  ASSERT_TRUE(SelectGame(window, 0));
  TapKey(dpy(), XK_h);
  ASSERT_TRUE(WaitForOpenerCalls(1)) << "H with a game selected opened nothing\n" << ProgramOutput();
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_EQ(OpenerCalls(), (std::vector<std::vector<std::string>>{{HelpAddressOf(0)}}));
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// On a layout with no key that types h (Russian: that key types "р"), the key
// in H's place is H.
TEST_F(MenuActionsTest, HelpKeyOnARussianLayoutIsTheKeyInHsPlace) {
  ASSERT_NO_FATAL_FAILURE(SetKeyboardLayout("ru"));
  ASSERT_EQ(XKeysymToKeycode(dpy(), XK_h), 0) << "the layout still has a key that types h";
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(SelectGame(window, 0));
  TapKey(dpy(), XK_Cyrillic_er);
  ASSERT_TRUE(WaitForOpenerCalls(1)) << "the key in H's place opened nothing\n" << ProgramOutput();
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_EQ(OpenerCalls(), (std::vector<std::vector<std::string>>{{HelpAddressOf(0)}}));
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// Under a window manager, which hands the focus over on a click.
class MenuActionsUnderWindowManagerTest : public MenuActionsTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager(WindowManagerClicks::kFocus));
  }
  Ms MenuWindowTimeout() const override { return kFirstManagedWindowTimeout; }
};

// Another window (the help page's browser, say) took the focus; the click on
// a game that brings the menu back chooses it, with no second click.
TEST_F(MenuActionsUnderWindowManagerTest, TheClickThatBringsTheWindowBackActs) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Window other = XCreateSimpleWindow(dpy(), DefaultRootWindow(dpy()), 0, 0, 60, 40, 0, 0, 0);
  XMapWindow(dpy(), other);
  XSync(dpy(), False);
  ASSERT_TRUE(AwaitFocus(other)) << "the other window never took the focus";
  ASSERT_TRUE(PointerShownAt(window, kListX, ListY(0)));
  Click(dpy(), Button1);
  EXPECT_TRUE(AwaitFocus(window)) << "the click did not bring the menu back";
  EXPECT_TRUE(PreviewShown(window, 0)) << "the click that brought the menu back was dropped";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
  XDestroyWindow(dpy(), other);
  XSync(dpy(), False);
}

}  // namespace
}  // namespace e2e
