// The menu driven without a mouse, seen from outside: XTest keys, and virtual
// gamepads plugged into a test build of the menu (tools/virtual_pad.cpp) that
// reach it through its own event pump. Walking the list, selecting by focus,
// launching, clearing, sharing, the focus ring's pixels and its end when the
// mouse moves.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/picture_files.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/probe_menu.h"
#include "tests/e2e/virtual_pads.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLastGame = 9;

// A point inside the share button.
constexpr int kShareX = 240;
constexpr int kShareY = 468;

// A ring picture is drawn unscaled, centred on its button. A point of its
// left side, on the button's middle row, lies over the background beside
// the button (list buttons start at x = 490, the share button at x = 165).
constexpr int kRingSideColumn = 4;

constexpr Ms kBetweenPresses{100};

// A picture decoded with its alpha, which LoadPngFile drops.
std::optional<platform::Image> LoadWithAlpha(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  return platform::DecodePng(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Where a ring shows on the screen, and what it shows there.
struct RingPoint {
  int x = 0;
  int y = 0;
  Rgb ring;        // the ring picture's opaque pixel
  Rgb background;  // the splash picture's pixel: what shows without the ring
};

class KeysAndPadsTest : public ProbeMenuTest {
 protected:
  void SetUp() override {
    ProbeMenuTest::SetUp();
    if (HasFatalFailure()) return;
    // The tests walk between these: each must show apart from the others.
    const int shown[] = {0, 1, kLastGame - 1, kLastGame};
    for (int a : shown) {
      for (int b : shown) {
        if (a < b) {
          EXPECT_FALSE(Near(PanelProbeOf(PreviewOf(a)), PanelProbeOf(PreviewOf(b)), kTolerance))
              << "previews " << a << " and " << b << " too alike to tell apart";
        }
      }
    }
  }

  // The ring picture's point at kRingSideColumn on its middle row, placed as
  // the menu places it around a button centred on (x, y).
  RingPoint RingPointAround(const char* picture, int x, int y) {
    const auto ring = LoadWithAlpha(stage().dir() / "menu" / picture);
    const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
    EXPECT_TRUE(ring.has_value()) << picture << " does not decode";
    EXPECT_TRUE(splash.has_value());
    if (!ring || !splash) return {};
    const std::size_t at = (std::size_t(ring->height / 2) * ring->width + kRingSideColumn) * 4;
    EXPECT_EQ(ring->rgba[at + 3], 255) << picture << " is not opaque where the test looks";
    RingPoint point;
    point.x = x - ring->width / 2 + kRingSideColumn;
    point.y = y;
    point.ring = {ring->rgba[at], ring->rgba[at + 1], ring->rgba[at + 2]};
    point.background = splash->At(point.x, point.y);
    EXPECT_FALSE(Near(point.ring, point.background, 40))
        << "ring and background too alike to tell apart";
    return point;
  }
  RingPoint ListRing(int index) { return RingPointAround("focus.png", kListX, ListY(index)); }
  RingPoint ShareRing() { return RingPointAround("focus_share.png", kShareX, kShareY); }

  ::testing::AssertionResult RingShown(Window window, const RingPoint& point) {
    return WindowPixelBecomes(window, point.x, point.y, point.ring, kTolerance);
  }
  ::testing::AssertionResult RingGone(Window window, const RingPoint& point) {
    return WindowPixelBecomes(window, point.x, point.y, point.background, kTolerance);
  }

  // A tap, then a moment before the next one: a release followed at once by
  // a press of the same key is taken for auto-repeat.
  void Tap(KeySym key) {
    TapKey(dpy(), key);
    std::this_thread::sleep_for(kBetweenPresses);
  }

  // The launch that follows Return or A: the waiting box, the game started
  // in its folder, the menu ended with 0.
  void ExpectLaunchOf(Window window, int index) {
    EXPECT_TRUE(WindowPixelBecomes(window, kBoxInsideX, kBoxInsideY, kBoxInside, kTolerance))
        << "the waiting box must show\n" << ProgramOutput();
    const auto record = WaitForProbeRecord(probeRecord(), Ms(10000));
    ASSERT_TRUE(record.has_value()) << "the game never started\n" << ProgramOutput();
    EXPECT_EQ(record->cwd, fs::canonical(stage().dir() / "games" / kGames[index].dir).string());
    // The game is started by its full path inside its folder.
    EXPECT_EQ(record->argv, std::vector<std::string>{
      fs::canonical(stage().dir() / "games" / kGames[index].dir).string() + "/" +
      kGames[index].exe});
    const int exit = program().WaitForExit(Ms(5000));
    EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  }
};

// ---- Keyboard ---------------------------------------------------------------

TEST_F(KeysAndPadsTest, UpAndDownWalkTheListWithWrapHomeAndEndAndTheRingFollows) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const RingPoint first = ListRing(0);
  const RingPoint last = ListRing(kLastGame);
  EXPECT_TRUE(RingGone(window, first)) << "no ring before a key is pressed";

  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 0)) << "Down from idle selects the first game";
  EXPECT_TRUE(RingShown(window, first));
  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 1));
  EXPECT_TRUE(RingShown(window, ListRing(1)));
  EXPECT_TRUE(RingGone(window, first));
  Tap(XK_Up);
  ASSERT_TRUE(PreviewShown(window, 0));
  Tap(XK_Up);
  ASSERT_TRUE(PreviewShown(window, kLastGame)) << "Up past the top wraps to the last";
  EXPECT_TRUE(RingShown(window, last));
  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 0)) << "Down past the end wraps to the first";
  Tap(XK_End);
  ASSERT_TRUE(PreviewShown(window, kLastGame));
  Tap(XK_Home);
  ASSERT_TRUE(PreviewShown(window, 0));
  EXPECT_TRUE(RingShown(window, first));

  // The mouse takes over: the ring goes, the selection stays.
  MovePointer(dpy(), window, kNeutralX + 20, kNeutralY);
  EXPECT_TRUE(RingGone(window, first)) << "the ring must go when the mouse moves";
  EXPECT_TRUE(PreviewShown(window, 0));
  EXPECT_TRUE(program().Running()) << ProgramOutput();
  EXPECT_FALSE(fs::exists(probeRecord())) << "no game may start";
}

// The keypad with NumLock off (as the server starts) is the arrows, Home and
// End printed on it; with NumLock on it types digits, which do nothing.
TEST_F(KeysAndPadsTest, KeypadArrowsHomeAndEndWithNumLockOffActAsTheMainOnes) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  Tap(XK_KP_Down);
  ASSERT_TRUE(PreviewShown(window, 0)) << "keypad Down from idle selects the first game";
  EXPECT_TRUE(RingShown(window, ListRing(0)));
  Tap(XK_KP_Down);
  ASSERT_TRUE(PreviewShown(window, 1));
  Tap(XK_KP_Up);
  ASSERT_TRUE(PreviewShown(window, 0));
  Tap(XK_KP_End);
  ASSERT_TRUE(PreviewShown(window, kLastGame));
  Tap(XK_KP_Home);
  ASSERT_TRUE(PreviewShown(window, 0));
  Tap(XK_BackSpace);
  ASSERT_TRUE(IdlePanelShown(window));
  Tap(XK_KP_Left);
  ASSERT_TRUE(RingShown(window, ShareRing())) << "keypad Left moves onto the share button";
  Tap(XK_KP_Right);
  ASSERT_TRUE(PreviewShown(window, 0)) << "keypad Right goes back to the list";

  Tap(XK_Num_Lock);
  Tap(XK_KP_Down);
  Tap(XK_KP_End);
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_TRUE(PreviewShown(window, 0)) << "with NumLock on the keypad types digits";
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

TEST_F(KeysAndPadsTest, HeldDownRepeatsAtTheDesktopRateAndStopsAtTheEnd) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  // Past the server's repeat delay (660 ms) at 25 a second: some forty
  // repeats, which would have gone round the list four times had they wrapped.
  TapKey(dpy(), XK_Down, Ms(2500));
  EXPECT_TRUE(PreviewShown(window, kLastGame));
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_TRUE(PreviewShown(window, kLastGame));
  EXPECT_TRUE(RingShown(window, ListRing(kLastGame)));
}

TEST_F(KeysAndPadsTest, ReturnLaunchesTheGameSelectedByTheFocus) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  Tap(XK_Down);
  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 1));
  TapKey(dpy(), XK_Return);
  ExpectLaunchOf(window, 1);
}

TEST_F(KeysAndPadsTest, BackspaceClearsReturnSelectsAgainAndLeftAndReturnShare) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 0));
  Tap(XK_BackSpace);
  ASSERT_TRUE(IdlePanelShown(window)) << "Backspace clears the selection";
  EXPECT_TRUE(RingShown(window, ListRing(0))) << "the focus stays on the button";
  Tap(XK_Return);
  ASSERT_TRUE(PreviewShown(window, 0)) << "with nothing selected Return selects the focused game";
  Tap(XK_BackSpace);
  ASSERT_TRUE(IdlePanelShown(window));

  const RingPoint share = ShareRing();
  Tap(XK_Left);
  ASSERT_TRUE(RingShown(window, share)) << "Left moves the focus onto the share button";
  EXPECT_TRUE(RingGone(window, ListRing(0)));
  Tap(XK_Right);
  ASSERT_TRUE(PreviewShown(window, 0)) << "Right goes back to the list";
  EXPECT_TRUE(RingGone(window, share));
  Tap(XK_BackSpace);
  Tap(XK_Left);
  ASSERT_TRUE(RingShown(window, share));
  EXPECT_TRUE(OpenerCalls().empty());

  TapKey(dpy(), XK_Return);
  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  ASSERT_TRUE(WaitUntil([&] { return !OpenerCalls().empty(); }, Ms(5000), Ms(10)))
      << "the share address was never opened";
  EXPECT_EQ(OpenerCalls(), (std::vector<std::vector<std::string>>{{kShareAddress}}));
  EXPECT_FALSE(fs::exists(probeRecord()));
}

// The window moved under a resting pointer (as a window manager may move
// it): the pointer block follows where the pointer now lies in the window,
// and, the player not having touched the mouse, the focus ring stays.
TEST_F(KeysAndPadsTest, WindowMovedUnderTheRestingPointerMovesTheBlockAndKeepsTheRing) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  Tap(XK_Down);
  ASSERT_TRUE(PreviewShown(window, 0));
  ASSERT_TRUE(RingShown(window, ListRing(0)));

  constexpr int kShift = 100;
  const Geometry before = ClientGeometry(dpy(), window);
  XMoveWindow(dpy(), window, before.x - kShift, before.y);
  XSync(dpy(), False);
  ASSERT_TRUE(WaitUntil([&] { return ClientGeometry(dpy(), window).x == before.x - kShift; }, Ms(5000)));
  EXPECT_TRUE(WindowPixelBecomes(window, kNeutralX + kShift, kNeutralY, kPointerPixel, 0))
      << "the pointer now lies " << kShift << " pixels further right in the window";
  EXPECT_NE(WindowPixel(window, kNeutralX, kNeutralY), kPointerPixel);
  EXPECT_TRUE(RingShown(window, ListRing(0))) << "the mouse was not moved: the ring stays";
}

// ---- Gamepads ----------------------------------------------------------------

// SDL's controller numbering, which the virtual pad's automatic mapping keeps.
constexpr int kButtonA = 0;
constexpr int kButtonB = 1;
constexpr int kButtonY = 3;
constexpr int kButtonBack = 4;
constexpr int kDpadUp = 11;
constexpr int kDpadDown = 12;
constexpr int kAxisLeftY = 1;

class VirtualPadTest : public KeysAndPadsTest {
 protected:
  void SetUp() override {
    KeysAndPadsTest::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(E2E_PAD_MENU, stage().executable(), fs::copy_options::overwrite_existing);
    pads_ = std::make_unique<PadCommands>(temp() / "pad-commands");
  }

  PadCommands& pads() { return *pads_; }

  Window StartPadMenu(std::vector<std::pair<std::string, std::string>> extraEnv = {}) {
    ProgramOptions options = MenuOptions();
    options.env.emplace_back("VIRTUAL_PAD_FIFO", pads_->path().string());
    for (auto& variable : extraEnv) options.env.push_back(std::move(variable));
    const Window window = StartMenu(options);
    if (window == 0) return 0;
    EXPECT_TRUE(pads_->Connect())
        << "the test build never read its pad commands\n" << ProgramOutput();
    return window;
  }

 private:
  std::unique_ptr<PadCommands> pads_;
};

TEST_F(VirtualPadTest, PadsPluggedInWhileRunningNavigateSelectOpenHelpAndLaunch) {
  const Window window = StartPadMenu();
  ASSERT_NE(window, 0u);
  pads().Send("attach 1");
  pads().Tap(1, kDpadDown);
  ASSERT_TRUE(PreviewShown(window, 0)) << "the D-pad moves the focus\n" << ProgramOutput();
  EXPECT_TRUE(RingShown(window, ListRing(0)));

  // The stick held down repeats and stops at the end.
  pads().Send("axis 1 " + std::to_string(kAxisLeftY) + " 32767");
  std::this_thread::sleep_for(Ms(2500));
  pads().Send("axis 1 " + std::to_string(kAxisLeftY) + " 0");
  EXPECT_TRUE(PreviewShown(window, kLastGame));

  pads().Tap(1, kButtonB);
  ASSERT_TRUE(IdlePanelShown(window)) << "B clears the selection";
  pads().Tap(1, kButtonA);
  ASSERT_TRUE(PreviewShown(window, kLastGame)) << "A selects the focused game";
  pads().Tap(1, kButtonY);
  ASSERT_TRUE(WaitUntil([&] { return !OpenerCalls().empty(); }, Ms(5000), Ms(10)))
      << "Y opens the help page";
  const auto calls = OpenerCalls();
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 1u);
  EXPECT_TRUE(calls[0][0].starts_with("file://")) << calls[0][0];
  EXPECT_TRUE(calls[0][0].ends_with(std::string("/games/") + kGames[kLastGame].dir + "/about.html"))
      << calls[0][0];

  // Pulled out, the menu runs on; two more pads both drive it.
  pads().Send("detach 1");
  std::this_thread::sleep_for(kQuietPeriod);
  ASSERT_TRUE(program().Running()) << ProgramOutput();
  EXPECT_TRUE(PreviewShown(window, kLastGame));
  pads().Send("attach 2");
  pads().Send("attach 3");
  pads().Tap(3, kDpadUp);
  ASSERT_TRUE(PreviewShown(window, kLastGame - 1));
  pads().Tap(2, kButtonA);
  ExpectLaunchOf(window, kLastGame - 1);
}

TEST_F(VirtualPadTest, BackHeldForASecondEndsTheMenu) {
  const Window window = StartPadMenu();
  ASSERT_NE(window, 0u);
  pads().Send("attach 1");
  pads().Tap(1, kButtonBack);
  std::this_thread::sleep_for(kQuietPeriod);
  ASSERT_TRUE(program().Running()) << "a tap of Back does not end the menu";

  pads().Send("button 1 " + std::to_string(kButtonBack) + " 1");
  const auto pressed = Clock::now();
  const int exit = program().WaitForExit(Ms(10000));
  const auto held = std::chrono::duration_cast<Ms>(Clock::now() - pressed);
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_GE(held.count(), 1000) << "the menu ended before Back had been held a second";
}

TEST_F(VirtualPadTest, MappingGivenInTheEnvironmentIsUsed) {
  // Raw buttons 5 and 2 of this pad are its D-pad down and B, by the user's
  // mapping; SDL's automatic mapping would make them Guide and X, which the
  // menu ignores.
  const Window window = StartPadMenu(
      {{"SDL_GAMECONTROLLERCONFIG",
        "ff000000341200007856000000007601,Remapped Test Pad,a:b3,b:b2,dpdown:b5,dpup:b4,"
        "leftx:a0,lefty:a1,platform:Linux,"}});
  ASSERT_NE(window, 0u);
  pads().Send("attach 1 1234 5678");
  pads().Tap(1, 5);
  ASSERT_TRUE(PreviewShown(window, 0)) << "raw button 5 is the D-pad down\n" << ProgramOutput();
  pads().Tap(1, 2);
  EXPECT_TRUE(IdlePanelShown(window)) << "raw button 2 is B";
}

}  // namespace
}  // namespace e2e
