// The menu under a window manager (Debian's openbox, started on the test's
// own Xvfb): the toggle keys switching between the window and a fullscreen
// frame with black bars, the pointer mapped into that frame, and a window
// that offers no maximise.
#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <thread>
#include <vector>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/virtual_pads.h"

namespace e2e {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Ms kBetweenPresses{100};
constexpr Ms kToggleTimeout{5000};

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

struct ToggleKeys {
  const char* name;
  std::vector<KeySym> held;  // pressed first and released last
  KeySym key;
};

const ToggleKeys kToggles[] = {
    {"F11", {}, XK_F11},
    {"Alt+Return", {XK_Alt_L}, XK_Return},
    {"Alt+keypad Enter", {XK_Alt_L}, XK_KP_Enter},
};

class FullscreenTest : public DoubleDensityTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DoubleDensityTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  // Starts the menu and waits for its 1600 x 1200 window to hold the focus
  // and show the pointer block on the background; 0 when that never shows.
  Window StartMenu(std::vector<std::pair<std::string, std::string>> extraEnv = {}) {
    ProgramOptions options = ProbeOptions();
    for (auto& variable : extraEnv) options.env.push_back(std::move(variable));
    StartProgram(options);
    const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
    if (window == 0) return 0;
    const bool sized = WaitUntil([&] { return SizeIs(window, kScale * kWidth, kScale * kHeight); }, Ms(3000));
    EXPECT_TRUE(sized) << "Xft.dpi 192 asks for a 1600 x 1200 window; it is "
                       << ClientGeometry(dpy(), window).width << " x "
                       << ClientGeometry(dpy(), window).height;
    const auto focused = AwaitFocus(window);
    EXPECT_TRUE(focused) << "from the window manager";
    if (!sized || !focused) return 0;
    const auto shown = PointerShownAt(window, FramePlacement::Whole(kScale), kNeutralX, kNeutralY);
    EXPECT_TRUE(shown);
    return shown ? window : 0;
  }

  bool SizeIs(Window window, int width, int height) const {
    const Geometry geometry = ClientGeometry(dpy(), window);
    return geometry.width == width && geometry.height == height;
  }

  // The pointer's place in the window, as the server has it now.
  std::pair<int, int> PointerInWindow(Window window) const {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(dpy(), window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    return {x, y};
  }

  bool IsFullscreen(Window window) const {
    const Geometry geometry = ClientGeometry(dpy(), window);
    return geometry.x == 0 && geometry.y == 0 && geometry.width == kBigScreen.width &&
           geometry.height == kBigScreen.height &&
           Has(WindowAtomNames(dpy(), window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
  }

  void PressToggle(const ToggleKeys& keys) {
    for (KeySym held : keys.held) PressKey(dpy(), held);
    TapKey(dpy(), keys.key);
    for (KeySym held : keys.held) ReleaseKey(dpy(), held);
    std::this_thread::sleep_for(kBetweenPresses);
  }

  // Moves the pointer onto the first window pixel that maps to logical
  // (x, y) and waits for the pointer block drawn in that logical pixel.
  ::testing::AssertionResult PointerShownAt(Window window, const FramePlacement& frame, int x, int y) {
    MovePointer(dpy(), window, frame.FirstColumnOf(x), frame.FirstRowOf(y));
    return WindowPixelBecomes(window, frame.MiddleColumnOf(x), frame.MiddleRowOf(y), kPointerPixel, 0);
  }

  // Waits until the pointer, wherever the server now has it in the window,
  // lies in the frame and the pointer block is drawn in the logical pixel it
  // maps to. Read afresh each time: the window manager may still be moving
  // the window, and SDL the pointer, after the toggle.
  ::testing::AssertionResult PointerBlockUnderThePointer(Window window, const FramePlacement& frame) {
    int inX = 0, inY = 0;
    const bool shown = WaitUntil(
        [&] {
          std::tie(inX, inY) = PointerInWindow(window);
          if (inX < frame.x || inY < frame.y || inX >= frame.x + frame.width || inY >= frame.y + frame.height) {
            return false;
          }
          const int logicalX = (inX - frame.x) * kLogicalWidth / frame.width;
          const int logicalY = (inY - frame.y) * kLogicalHeight / frame.height;
          return WindowPixel(window, frame.MiddleColumnOf(logicalX), frame.MiddleRowOf(logicalY)) == kPointerPixel;
        },
        kToggleTimeout);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the pointer at (" << inX << ", " << inY
                                         << ") in the window, with the frame " << frame.width << " x "
                                         << frame.height << " at (" << frame.x << ", " << frame.y
                                         << "), is not drawn under it";
  }

  std::string GeometryText(Window window) const {
    const Geometry g = ClientGeometry(dpy(), window);
    return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" + std::to_string(g.x) +
           ", " + std::to_string(g.y) + ")";
  }

  // F11, then the fullscreen window with its frame drawn.
  ::testing::AssertionResult EnterFullscreen(Window window, const FramePlacement& frame) {
    PressToggle(kToggles[0]);
    if (!WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout)) {
      return ::testing::AssertionFailure()
             << "F11 must make the window fill the screen; it is " << GeometryText(window);
    }
    return FrameDrawn(window, frame);
  }

  // A bar left of the frame black, the frame's first column not.
  ::testing::AssertionResult FrameDrawn(Window window, const FramePlacement& frame) {
    const int row = frame.MiddleRowOf(kNeutralY);
    if (auto bar = WindowPixelBecomes(window, frame.x - 1, row, kBlack, 0); !bar) return bar;
    return WaitForPixel(dpy(), frame.x, row, [](Rgb pixel) { return !Near(pixel, kBlack, 40); },
                        kToggleTimeout)
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure() << "the frame is not drawn from x = " << frame.x;
  }

};

// 3840 x 2160: s = 3.6, the frame 2880 x 2160 at x = 480, bars 480 wide on
// either side. Its first and last columns show the background's edges.
TEST_F(FullscreenTest, ToggleKeysSwitchBetweenTheWindowAndTheScreenWithBars) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Geometry windowed = ClientGeometry(dpy(), window);
  const FramePlacement frame = FramePlacement::Fullscreen(kBigScreen.width, kBigScreen.height);
  ASSERT_EQ(frame.x, 480);
  ASSERT_EQ(frame.width, 2880);
  const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
  ASSERT_TRUE(splash.has_value());
  constexpr int kRow = 450;  // logical; the meadow at both edges
  const int row = frame.MiddleRowOf(kRow);
  const Rgb leftEdge = splash->At(0, kRow), rightEdge = splash->At(kLogicalWidth - 1, kRow);
  ASSERT_FALSE(Near(leftEdge, kBlack, 40) || Near(rightEdge, kBlack, 40)) << "too dark to tell from a bar";

  for (const ToggleKeys& keys : kToggles) {
    SCOPED_TRACE(keys.name);
    PressToggle(keys);
    ASSERT_TRUE(WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout))
        << keys.name << " must make the window fill the screen; it is " << GeometryText(window);
    const std::pair<int, int> bars[] = {{0, 0}, {frame.x - 1, row}, {frame.x + frame.width, row},
                                        {kBigScreen.width - 1, kBigScreen.height - 1}};
    for (const auto& [x, y] : bars) EXPECT_TRUE(WindowPixelBecomes(window, x, y, kBlack, 0)) << "a bar";
    // The background is drawn scaled: its edge columns only roughly match.
    EXPECT_TRUE(WindowPixelBecomes(window, frame.x, row, leftEdge, 24)) << "the frame's first column";
    EXPECT_TRUE(WindowPixelBecomes(window, frame.x + frame.width - 1, row, rightEdge, 24))
        << "the frame's last column";

    PressToggle(keys);
    Geometry restored;
    const bool back = WaitUntil(
        [&] {
          restored = ClientGeometry(dpy(), window);
          return restored.x == windowed.x && restored.y == windowed.y &&
                 restored.width == windowed.width && restored.height == windowed.height &&
                 !Has(WindowAtomNames(dpy(), window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
        },
        kToggleTimeout);
    ASSERT_TRUE(back) << keys.name << " again must restore the window " << windowed.width << " x "
                      << windowed.height << " at (" << windowed.x << ", " << windowed.y
                      << "); it is " << GeometryText(window);
    EXPECT_TRUE(PointerShownAt(window, FramePlacement::Whole(kScale), kNeutralX, kNeutralY))
        << "drawn at the window's scale again";
  }
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// The toggle keys are not the menu's: with a game selected Alt+Return and
// Alt+keypad Enter toggle and launch nothing, while Return alone launches.
TEST_F(FullscreenTest, AltReturnTogglesWithoutLaunchingWhileReturnAloneLaunches) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const FramePlacement whole = FramePlacement::Whole(kScale);
  ASSERT_TRUE(PointerShownAt(window, whole, kListX, ListY(0)));
  Click(dpy(), Button1);
  std::this_thread::sleep_for(kQuietPeriod);

  for (const ToggleKeys& keys : kToggles) {
    if (keys.held.empty()) continue;
    SCOPED_TRACE(keys.name);
    PressToggle(keys);
    EXPECT_TRUE(WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout));
    PressToggle(keys);
    EXPECT_TRUE(WaitUntil([&] { return SizeIs(window, kScale * kWidth, kScale * kHeight); }, kToggleTimeout));
    std::this_thread::sleep_for(kQuietPeriod);
    EXPECT_FALSE(fs::exists(probeRecord())) << keys.name << " must not launch the selected game";
    ASSERT_TRUE(program().Running()) << ProgramOutput();
  }

  TapKey(dpy(), XK_Return);
  const auto record = WaitForProbeRecord(probeRecord(), Ms(10000));
  ASSERT_TRUE(record.has_value()) << "Return alone must launch the selected game\n" << ProgramOutput();
  EXPECT_EQ(record->cwd, fs::canonical(stage().dir() / "games" / kGames[0].dir).string());
  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

struct FullscreenHoverCase {
  const char* where;
  int x;  // logical column whose first window column the pointer goes to
  int y;
  int dx;  // then this many window columns further (-1: the last column before it)
  bool hovered;
};

// The first list button reacts over logical x 490..689, rows 48..95.
const FullscreenHoverCase kFullscreenHover[] = {
    {"centre of the first button", kListX, kListTop, 0, true},
    {"first window column of logical column 490", kListLeft, kListTop, 0, true},
    {"last window column of logical column 489", kListLeft, kListTop, -1, false},
    {"first window column of logical column 690", kListRight + 1, kListTop, 0, false},
    {"last window column of logical column 689", kListRight + 1, kListTop, -1, true},
};

TEST_F(FullscreenTest, PointerMapsIntoTheScaledFrameAndNotFromTheBars) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const FramePlacement frame = FramePlacement::Fullscreen(kBigScreen.width, kBigScreen.height);
  ASSERT_TRUE(EnterFullscreen(window, frame));
  const int bodyX = frame.MiddleColumnOf(kListX + kListBodyDx);
  const int bodyY = frame.MiddleRowOf(kListTop + kListBodyDy);
  ASSERT_TRUE(PointerShownAt(window, frame, kNeutralX, kNeutralY));
  const Rgb untinted = ReadPixel(dpy(), bodyX, bodyY);
  ASSERT_FALSE(Near(Darkened(untinted), untinted, kTolerance)) << "too dark to show the tint";

  for (const FullscreenHoverCase& hover : kFullscreenHover) {
    SCOPED_TRACE(hover.where);
    const int wx = frame.FirstColumnOf(hover.x) + hover.dx;
    const int wy = frame.FirstRowOf(hover.y);
    MovePointer(dpy(), window, wx, wy);
    const int logicalX = (wx - frame.x) * kLogicalWidth / frame.width;
    ASSERT_TRUE(WindowPixelBecomes(window, frame.MiddleColumnOf(logicalX), frame.MiddleRowOf(hover.y),
                                   kPointerPixel, 0))
        << "the pointer block of logical pixel (" << logicalX << ", " << hover.y << ")";
    EXPECT_TRUE(WindowPixelBecomes(window, bodyX, bodyY, hover.hovered ? Darkened(untinted) : untinted,
                                   kTolerance))
        << (hover.hovered ? "the button must darken" : "the button must stay untinted");
  }

  // Over the left bar the pointer lies left of the frame: nothing hovers, the
  // block leaves the button, and none is drawn at the frame's edge either
  // (as a pointer clamped into the frame would be).
  const int lastX = frame.MiddleColumnOf(kListRight), lastY = frame.MiddleRowOf(kListTop);
  const int barX = frame.x / 2, barY = lastY;
  MovePointer(dpy(), window, barX, barY);
  EXPECT_TRUE(WindowPixelBecomes(window, bodyX, bodyY, untinted, kTolerance)) << "nothing hovered";
  EXPECT_TRUE(WaitUntil([&] { return ReadPixel(dpy(), lastX, lastY) != kPointerPixel; }, Ms(3000)))
      << "the pointer block must leave the button";
  EXPECT_TRUE(WindowPixelBecomes(window, barX, barY, kBlack, 0, Ms(0))) << "the bar";
  EXPECT_NE(ReadPixel(dpy(), frame.MiddleColumnOf(0), barY), kPointerPixel)
      << "no pointer block at the frame's edge";
}

// A pointer left where it is while the window changes under it: the pointer
// block (and with it what is hovered and clicked) follows where the pointer
// now lies in the window, not where it lay in the window before.
TEST_F(FullscreenTest, PointerLeftStillAcrossTheTogglesIsDrawnWhereItNowLies) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const FramePlacement whole = FramePlacement::Whole(kScale);
  constexpr int kStartX = kListX, kStartY = 168;  // on the third list button
  ASSERT_TRUE(PointerShownAt(window, whole, kStartX, kStartY));

  const FramePlacement frame = FramePlacement::Fullscreen(kBigScreen.width, kBigScreen.height);
  ASSERT_TRUE(EnterFullscreen(window, frame));
  // SDL keeps the pointer's place in the window by moving it, which is no
  // motion of the player's; the block must follow it all the same.
  EXPECT_TRUE(PointerBlockUnderThePointer(window, frame)) << "in the fullscreen frame";

  PressToggle(kToggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return SizeIs(window, kScale * kWidth, kScale * kHeight); }, kToggleTimeout));
  ASSERT_TRUE(WaitUntil([&] { return !IsFullscreen(window); }, kToggleTimeout));
  EXPECT_TRUE(PointerBlockUnderThePointer(window, whole)) << "back in the window";
}

// The pad's Start button toggles too (SDL's controller numbering: 6). The
// test build of the menu takes virtual pads through a FIFO.
TEST_F(FullscreenTest, PadStartButtonToggles) {
  constexpr int kButtonStart = 6;
  fs::copy_file(E2E_PAD_MENU, stage().executable(), fs::copy_options::overwrite_existing);
  PadCommands pads(temp() / "pad-commands");
  // Pad events reach only the focused window, as SDL keeps them by default.
  const Window window = StartMenu({{"VIRTUAL_PAD_FIFO", pads.path().string()}});
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(pads.Connect()) << "the test build never read its pad commands\n" << ProgramOutput();
  pads.Send("attach 1");

  pads.Tap(1, kButtonStart);
  ASSERT_TRUE(WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout))
      << "Start must make the window fill the screen; it is " << GeometryText(window);
  // The fullscreen frame first, so that the second tap finds the window
  // fullscreen and drawn.
  ASSERT_TRUE(FrameDrawn(window, FramePlacement::Fullscreen(kBigScreen.width, kBigScreen.height)));
  pads.Tap(1, kButtonStart);
  EXPECT_TRUE(WaitUntil([&] { return SizeIs(window, kScale * kWidth, kScale * kHeight) && !IsFullscreen(window); },
                        kToggleTimeout))
      << "Start again must restore the window; it is " << GeometryText(window);
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// ---- No maximise ----------------------------------------------------------

struct HintsCase {
  const char* name;
  ScreenSize screen;
  const char* dpi;  // null: Xft.dpi not set
  int scale;
};

const HintsCase kHintsCases[] = {
    {"OrdinaryScreen", {1024, 768}, nullptr, 1},
    {"DesktopScaleTwo", kBigScreen, "192", 2},
};

void PrintTo(const HintsCase& hints, std::ostream* out) { *out << hints.name; }

// Motif window-manager hints: flags, functions, decorations (, input mode, status).
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmFuncAll = 1, kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8,
               kMwmFuncMaximize = 16, kMwmFuncClose = 32;

class WindowManagerHintsTest : public E2eTest, public ::testing::WithParamInterface<HintsCase> {
 protected:
  ScreenSize XvfbScreen() const override { return GetParam().screen; }
};

TEST_P(WindowManagerHintsTest, WindowIsFixedSizeAndOffersNoMaximiseButKeepsItsTitleBar) {
  const HintsCase& hints = GetParam();
  if (hints.dpi != nullptr) {
    ASSERT_NO_FATAL_FAILURE(SetXftDpi(hints.dpi));
  }
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  StartProgram();
  const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
  ASSERT_NE(window, 0u);
  const int width = kWidth * hints.scale, height = kHeight * hints.scale;
  // Openbox publishes what it allows once it manages the window.
  std::vector<std::string> allowed;
  WaitUntil(
      [&] {
        allowed = WindowAtomNames(dpy(), window, "_NET_WM_ALLOWED_ACTIONS");
        return !allowed.empty();
      },
      Ms(5000));

  const Geometry geometry = ClientGeometry(dpy(), window);
  EXPECT_EQ(geometry.width, width);
  EXPECT_EQ(geometry.height, height);
  const SizeHints size = NormalHints(dpy(), window);
  EXPECT_EQ(size.min, std::pair(width, height));
  EXPECT_EQ(size.max, std::pair(width, height));

  const std::vector<long> motif = WindowProperty32(dpy(), window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u) << "no _MOTIF_WM_HINTS on the window";
  ASSERT_TRUE(motif[0] & kMwmHintsFunctions) << "_MOTIF_WM_HINTS names no functions";
  // With the "all" bit the listed functions are the ones taken away.
  constexpr long kEvery = kMwmFuncResize | kMwmFuncMove | kMwmFuncMinimize | kMwmFuncMaximize | kMwmFuncClose;
  const long offered = motif[1] & kMwmFuncAll ? kEvery & ~motif[1] : motif[1] & kEvery;
  EXPECT_EQ(offered, kMwmFuncMove | kMwmFuncMinimize | kMwmFuncClose)
      << "move, minimise and close only; _MOTIF_WM_HINTS functions = " << motif[1];

  for (const char* absent : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Has(allowed, absent)) << "openbox allows " << absent;
  }
  for (const char* present : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}) {
    EXPECT_TRUE(Has(allowed, present)) << "openbox does not allow " << present;
  }
  // Decorations as usual: openbox frames the window with a title bar.
  const std::vector<long> extents = WindowProperty32(dpy(), window, "_NET_FRAME_EXTENTS", "CARDINAL");
  ASSERT_EQ(extents.size(), 4u);
  EXPECT_GT(extents[2], 0) << "no title bar above the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowManagerHintsTest, ::testing::ValuesIn(kHintsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
