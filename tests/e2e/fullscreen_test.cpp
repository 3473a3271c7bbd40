// The menu under a window manager (Debian's openbox, started on the test's
// own Xvfb) on screens of several shapes: the toggle keys switching between
// the window and a fullscreen frame (with black bars where the screen's shape
// is not the menu's), and the pointer mapped into that frame and left where
// it is on the screen.
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/toggle_keys.h"
#include "tests/e2e/virtual_pads.h"

namespace e2e {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Ms kToggleTimeout{5000};

// Where the server has the pointer now, relative to `window`.
std::pair<int, int> PointerRelativeTo(Display* display, Window window) {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons);
  return {x, y};
}

std::pair<int, int> PointerOnScreen(Display* display) {
  return PointerRelativeTo(display, DefaultRootWindow(display));
}

// A screen the menu runs on at Xft.dpi 192: the window opens at `scale`
// (twice the size where that fits, else once).
struct Screen {
  const char* name;
  ScreenSize size;
  int quarters;  // the window's scale, in quarters of 1x
  // The GPU back ends, whose renderers make SDL create the window again, and
  // one made again part-way, put the window and give it back from
  // fullscreen where the software path does.
  BackEndRun backEnd = {};
};

// The menu's own 4:3 shape, where the fullscreen frame fills the screen
// exactly (s = 1.28 and 1.6), and 16:9 with bars left and right.
const Screen kScreens[] = {
    {"Screen3840x2160", kBigScreen, 8},
    {"Screen1024x768", {1024, 768}, 4},
    {"Screen1280x960", {1280, 960}, 6},  // 2x asked for, 150 % fits under the title bar
    {"Screen3840x2160OpenGl", kBigScreen, 8, {"opengl"}},
    {"Screen3840x2160OpenGlEs2", kBigScreen, 8, {"opengles2"}},
    {"Screen3840x2160SoftwareFallingToOpenGl", kBigScreen, 8, {"software", "opengl"}},
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class FullscreenTest : public DoubleDensityTest, public ::testing::WithParamInterface<Screen> {
 protected:
  ScreenSize XvfbScreen() const override { return GetParam().size; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DoubleDensityTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  FramePlacement WindowFrame() const { return FramePlacement::AtQuarters(GetParam().quarters); }
  FramePlacement ScreenFrame() const {
    return FramePlacement::Fullscreen(GetParam().size.width, GetParam().size.height);
  }

  // Starts the menu and waits for its window, at the scale the screen allows,
  // to hold the focus and show the pointer block on the background; 0 when
  // that never shows.
  Window StartMenu(std::vector<std::pair<std::string, std::string>> extraEnv = {}) {
    ProgramOptions options = ProbeOptions();
    for (auto& variable : extraEnv) options.env.push_back(std::move(variable));
    const BackEndRun& backEnd = GetParam().backEnd;
    AskForBackEnd(stage(), options, backEnd);
    StartProgram(options);
    // After a fall the window is a new one: it is looked for once the next
    // back end draws in it.
    if (backEnd.renderer != nullptr) {
      const auto drawing = AwaitDrawingWith(backEnd.drawing(), kFirstManagedWindowTimeout);
      EXPECT_TRUE(drawing);
      if (!drawing) return 0;
    }
    const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
    if (window == 0) return 0;
    const int width = WindowFrame().width, height = WindowFrame().height;
    const bool placed = WaitUntil(
        [&] {
          const FrameExtents frame = FrameExtentsOf(dpy(), window);
          return frame.top > 0 && SamePlace(ClientGeometry(dpy(), window),
                                            CentredWindow(GetParam().size, width, height, frame));
        },
        Ms(3000));
    EXPECT_TRUE(placed) << "Xft.dpi 192 on this screen asks for a window at "
                        << GetParam().quarters << "/4 x, centred, the frame hung from its corner; it is " << GeometryText(window);
    const auto focused = AwaitFocus(window);
    EXPECT_TRUE(focused) << "from the window manager";
    if (!placed || !focused) return 0;
    const auto shown = PointerShownAt(window, WindowFrame(), kNeutralX, kNeutralY);
    EXPECT_TRUE(shown);
    return shown ? window : 0;
  }

  bool SizeIs(Window window, int width, int height) const {
    const Geometry geometry = ClientGeometry(dpy(), window);
    return geometry.width == width && geometry.height == height;
  }

  bool IsFullscreen(Window window) const {
    const Geometry geometry = ClientGeometry(dpy(), window);
    return geometry.x == 0 && geometry.y == 0 && geometry.width == GetParam().size.width &&
           geometry.height == GetParam().size.height &&
           Has(WindowAtomNames(dpy(), window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
  }

  void PressToggle(const ToggleKeys& keys) { e2e::PressToggle(dpy(), keys); }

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
          std::tie(inX, inY) = PointerRelativeTo(dpy(), window);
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
    return e2e::GeometryText(ClientGeometry(dpy(), window));
  }

  // F11, then the fullscreen window with its frame drawn.
  ::testing::AssertionResult EnterFullscreen(Window window, const FramePlacement& frame) {
    PressToggle(kToggles[0]);
    if (!WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout)) {
      return ::testing::AssertionFailure()
             << "F11 must make the window fill the screen; it is " << GeometryText(window);
    }
    return FrameShown(window, frame);
  }

  // The fullscreen frame as a whole: black bars wherever the screen's shape
  // leaves room (the window's corners and beside the frame's edges), and the
  // background's own pixels at the frame's edges and bottom corner, so that
  // a frame drawn at a stale size or place, cut short or left stale shows.
  // The background is drawn scaled: its edge pixels only roughly match.
  ::testing::AssertionResult FrameShown(Window window, const FramePlacement& frame) {
    const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
    if (!splash) return ::testing::AssertionFailure() << "menu/splash1.png does not decode";
    constexpr int kMeadowRow = 450;  // logical; the meadow at both edges
    const int row = frame.MiddleRowOf(kMeadowRow);
    const int right = frame.x + frame.width - 1, bottom = frame.y + frame.height - 1;
    const ScreenSize screen = GetParam().size;
    std::vector<std::pair<int, int>> bars;
    if (frame.x > 0) bars = {{0, 0}, {frame.x - 1, row}, {right + 1, row}, {screen.width - 1, screen.height - 1}};
    if (frame.y > 0) bars = {{0, 0}, {0, frame.y - 1}, {0, bottom + 1}, {screen.width - 1, screen.height - 1}};
    for (const auto& [x, y] : bars) {
      if (auto bar = WindowPixelBecomes(window, x, y, kBlack, 0); !bar) return bar << " (a bar)";
    }
    struct EdgePoint {
      const char* where;
      int x, y;  // window pixels
      Rgb expected;
    };
    const EdgePoint edges[] = {
        {"the frame's first column", frame.x, row, splash->At(0, kMeadowRow)},
        {"the frame's last column", right, row, splash->At(kLogicalWidth - 1, kMeadowRow)},
        {"the frame's bottom right corner", right, bottom, splash->At(kLogicalWidth - 1, kLogicalHeight - 1)},
    };
    for (const EdgePoint& edge : edges) {
      if (Near(edge.expected, kBlack, 40)) return ::testing::AssertionFailure() << edge.where << ": too dark to tell";
      if (auto shown = WindowPixelBecomes(window, edge.x, edge.y, edge.expected, 24); !shown) {
        return shown << " (" << edge.where << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// What needs no more than one screen shape runs on the big screen only: each
// case starts a server and a window manager of its own.
class BigScreenFullscreenTest : public FullscreenTest {};

std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Screens, FullscreenTest, ::testing::ValuesIn(kScreens), ScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, BigScreenFullscreenTest, ::testing::Values(kScreens[0]), ScreenName);

// 3840 x 2160: s = 3.6, the frame 2880 x 2160 at x = 480, bars 480 wide on
// either side. 1024 x 768 and 1280 x 960: s = 1.28 and 1.6, the frame fills
// the screen, and the window it replaces lay inside it.
TEST_P(FullscreenTest, ToggleKeysSwitchBetweenTheWindowAndTheFrameFittedToTheScreen) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Geometry windowed = ClientGeometry(dpy(), window);
  const FramePlacement frame = ScreenFrame();

  for (const ToggleKeys& keys : kToggles) {
    SCOPED_TRACE(keys.name);
    PressToggle(keys);
    ASSERT_TRUE(WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout))
        << keys.name << " must make the window fill the screen; it is " << GeometryText(window);
    EXPECT_TRUE(FrameShown(window, frame)) << ProgramOutput();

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
    EXPECT_TRUE(PointerShownAt(window, WindowFrame(), kNeutralX, kNeutralY))
        << "drawn at the window's scale again";
  }
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// A window the player moved comes back from fullscreen where it was moved
// to, not to the screen's centre.
TEST_P(BigScreenFullscreenTest, LeavingFullscreenReturnsTheWindowWhereItWas) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Geometry centred = ClientGeometry(dpy(), window);
  // What a window manager does for a drag of the title bar, asked of openbox
  // the way a pager asks it (_NET_MOVERESIZE_WINDOW: x and y given, gravity
  // NorthWest, the frame's top-left corner).
  const int movedX = centred.x / 4, movedY = centred.y / 2;
  XEvent move{};
  move.xclient.type = ClientMessage;
  move.xclient.window = window;
  move.xclient.message_type = XInternAtom(dpy(), "_NET_MOVERESIZE_WINDOW", False);
  move.xclient.format = 32;
  move.xclient.data.l[0] = (1 << 8) | (1 << 9) | 1;
  move.xclient.data.l[1] = movedX;
  move.xclient.data.l[2] = movedY;
  XSendEvent(dpy(), DefaultRootWindow(dpy()), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &move);
  XSync(dpy(), False);
  Geometry moved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        moved = ClientGeometry(dpy(), window);
        return moved.x != centred.x || moved.y != centred.y;
      },
      kToggleTimeout))
      << "openbox did not move the window; it is " << GeometryText(window);

  ASSERT_TRUE(EnterFullscreen(window, ScreenFrame()));
  PressToggle(kToggles[0]);
  Geometry restored;
  const bool back = WaitUntil(
      [&] {
        restored = ClientGeometry(dpy(), window);
        return restored.x == moved.x && restored.y == moved.y && restored.width == moved.width &&
               restored.height == moved.height;
      },
      kToggleTimeout);
  EXPECT_TRUE(back) << "F11 again must put the window back at (" << moved.x << ", " << moved.y
                    << "), where it was moved to, not centred at (" << centred.x << ", "
                    << centred.y << "); it is " << GeometryText(window);
}

// The toggle keys are not the menu's: with a game selected Alt+Return and
// Alt+keypad Enter toggle and launch nothing, while Return alone launches.
TEST_P(BigScreenFullscreenTest, AltReturnTogglesWithoutLaunchingWhileReturnAloneLaunches) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const FramePlacement whole = WindowFrame();
  ASSERT_TRUE(PointerShownAt(window, whole, kListX, ListY(0)));
  Click(dpy(), Button1);
  std::this_thread::sleep_for(kQuietPeriod);

  for (const ToggleKeys& keys : kToggles) {
    if (keys.held.empty()) continue;
    SCOPED_TRACE(keys.name);
    PressToggle(keys);
    EXPECT_TRUE(WaitUntil([&] { return IsFullscreen(window); }, kToggleTimeout));
    PressToggle(keys);
    EXPECT_TRUE(WaitUntil([&] { return SizeIs(window, WindowFrame().width, WindowFrame().height); }, kToggleTimeout));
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

TEST_P(BigScreenFullscreenTest, PointerMapsIntoTheScaledFrameAndNotFromTheBars) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const FramePlacement frame = ScreenFrame();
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

// A pointer left where it is while the window changes under it stays where
// it is on the screen, inside the window or outside it; the pointer block
// (and with it what is hovered and clicked) follows where the pointer now
// lies in the window, not where it lay in the window before.
TEST_P(FullscreenTest, PointerLeftStillAcrossTheTogglesStaysOnTheScreenAndIsDrawnWhereItNowLies) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  constexpr int kStartX = kListX, kStartY = 168;  // on the third list button
  ASSERT_TRUE(PointerShownAt(window, WindowFrame(), kStartX, kStartY));
  const std::pair<int, int> inside = PointerOnScreen(dpy());

  ASSERT_TRUE(EnterFullscreen(window, ScreenFrame()));
  EXPECT_EQ(PointerOnScreen(dpy()), inside) << "entering fullscreen must not move the pointer";
  EXPECT_TRUE(PointerBlockUnderThePointer(window, ScreenFrame())) << "in the fullscreen frame";

  PressToggle(kToggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return SizeIs(window, WindowFrame().width, WindowFrame().height); }, kToggleTimeout));
  ASSERT_TRUE(WaitUntil([&] { return !IsFullscreen(window); }, kToggleTimeout));
  EXPECT_TRUE(PointerBlockUnderThePointer(window, WindowFrame())) << "back in the window";
  EXPECT_EQ(PointerOnScreen(dpy()), inside) << "leaving fullscreen must not move the pointer";

  // Outside the window, near the screen's corner but not in it.
  const std::pair<int, int> outside{20, 30};
  MovePointer(dpy(), DefaultRootWindow(dpy()), outside.first, outside.second);
  ASSERT_TRUE(WaitUntil([&] { return PointerOnScreen(dpy()) == outside; }, kToggleTimeout));
  std::this_thread::sleep_for(kQuietPeriod);
  ASSERT_TRUE(EnterFullscreen(window, ScreenFrame()));
  EXPECT_EQ(PointerOnScreen(dpy()), outside) << "entering fullscreen must not move the pointer";
  PressToggle(kToggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return SizeIs(window, WindowFrame().width, WindowFrame().height); }, kToggleTimeout));
  std::this_thread::sleep_for(kQuietPeriod);
  EXPECT_EQ(PointerOnScreen(dpy()), outside) << "leaving fullscreen must not move the pointer";
}

// The pad's Start button toggles too (SDL's controller numbering: 6). The
// test build of the menu takes virtual pads through a FIFO.
TEST_P(BigScreenFullscreenTest, PadStartButtonToggles) {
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
  ASSERT_TRUE(FrameShown(window, ScreenFrame()));
  pads.Tap(1, kButtonStart);
  EXPECT_TRUE(WaitUntil([&] { return SizeIs(window, WindowFrame().width, WindowFrame().height) && !IsFullscreen(window); },
                        kToggleTimeout))
      << "Start again must restore the window; it is " << GeometryText(window);
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

}  // namespace
}  // namespace e2e
