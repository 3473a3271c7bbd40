// The Windows build's screens on each of SDL's renderers it may draw with
// under Wine, against the Linux build's OpenGL back end on one Xvfb (both
// draw with Mesa's llvmpipe: Wine's Direct3D 9 and 11 are OpenGL
// underneath): the start-up screen, hover tints, a selected game's panel
// and the focus ring, each build walked through the same steps and ended
// by Esc held. And Direct3D 9's device reset at each change of size: the
// fullscreen frame drawn whole, and the window given back as it was.
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/toggle_keys.h"
#include "tests/e2e/windows/windows_fixture.h"

namespace e2e {
namespace {

struct WindowsBackEnd {
  const char* requested;  // SDL_RENDER_DRIVER; empty for the menu's own choice
  const char* drawsWith;
  // The largest difference of a channel from the Linux OpenGL back end's
  // screen: none where the same Mesa draws the same quads; the software
  // path rounds as it does on Linux.
  int bound;
};

void PrintTo(const WindowsBackEnd& c, std::ostream* out) { *out << c.drawsWith; }

// Direct3D 9 is the default under Wine: its adapter does not say it is a
// CPU rasteriser. Direct3D 11 is asked for by name. Wine's Direct3D 11 sets
// up its OpenGL child window at the window's first present and, when the
// window thread next reads its messages, copies the window's GDI surface
// (black) over it: a first frame presented after the window was shown (and
// its messages read) goes black some 20 ms later, with no event, until the
// next present. The menu presents once before the window shows, so its first
// screen is checked here as any other. (As Windows 10, SDL cannot make the
// renderer: Wine's IDXGISwapChain1::SetRotation is a stub.)
const WindowsBackEnd kBackEnds[] = {
    {"", "direct3d", 0},
    {"direct3d11", "direct3d11", 0},
    {"opengl", "opengl", 0},
    {"software", "software", kSoftwarePathBound},
};

class WindowsBackEndsTest : public WindowsBuildTest {};

class WindowsBackEndScreensTest : public WindowsBackEndsTest,
                                  public ::testing::WithParamInterface<WindowsBackEnd> {};

TEST_P(WindowsBackEndScreensTest, ShowTheLinuxOpenGlBackEndsScreensWithinTheirBound) {
  const WindowsBackEnd& backEnd = GetParam();
  const StagedProgram linuxBuild(temp(), LinuxBuild());
  fs::copy_file(E2E_PAD_MENU, linuxBuild.executable(), fs::copy_options::overwrite_existing);
  const std::vector<RgbImage> linuxShots = WalkThroughScreens(linuxBuild, WithRenderer("opengl"));
  ASSERT_TRUE(DrewWith("opengl"));
  UseTestBuild();
  const std::vector<RgbImage> windowsShots = WalkThroughScreens(stage(), WithRenderer(backEnd.requested));
  ASSERT_TRUE(DrewWith(backEnd.drawsWith));
  ExpectScreensWithin(linuxShots, "linux", windowsShots,
                      std::string("windows-") + backEnd.drawsWith, backEnd.bound);
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsBackEndScreensTest, ::testing::ValuesIn(kBackEnds),
                         [](const auto& info) { return std::string(info.param.drawsWith); });

// ---- Direct3D 9's device reset ---------------------------------------------

// Where the window's frame is flat at its own size (a logical pixel within
// kFlat of its eight neighbours), the fullscreen frame shows the same colour
// at that pixel's middle, within kScaledTolerance: scaling mixes only
// neighbours there, and the larger pictures drawn above 1x are the same
// pictures. A frame drawn in part, or not at all, shows black or stale
// pixels where it should not.
::testing::AssertionResult ShowsTheFrameScaled(const RgbImage& own, const RgbImage& screen,
                                               const FramePlacement& frame) {
  constexpr int kStep = 8;  // logical pixels between two points looked at
  constexpr int kFlat = 4;
  constexpr int kScaledTolerance = 12;
  const auto flat = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (!Near(own.At(x + dx, y + dy), own.At(x, y), kFlat)) return false;
      }
    }
    return true;
  };
  int looked = 0;
  int wrong = 0;
  std::string first;
  for (int y = kStep; y < kLogicalHeight - 1; y += kStep) {
    for (int x = kStep; x < kLogicalWidth - 1; x += kStep) {
      if (!flat(x, y)) continue;
      ++looked;
      const Rgb shown = screen.At(frame.MiddleColumnOf(x), frame.MiddleRowOf(y));
      if (Near(shown, own.At(x, y), kScaledTolerance)) continue;
      if (wrong++ == 0) {
        std::ostringstream where;
        where << "(" << x << ", " << y << ") shows " << shown << " for " << own.At(x, y);
        first = where.str();
      }
    }
  }
  // The menu's screens are mostly flat: far fewer points would mean the
  // frame at its own size was not the menu's.
  if (looked < 2000) return ::testing::AssertionFailure() << "only " << looked << " flat points";
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " of " << looked << " points differ, the first "
                                       << first;
}

// Direct3D 9 resets its device at every change of the window's size, and the
// back buffer comes back empty (SDL_RENDER_TARGETS_RESET): the frame
// after each must be drawn whole, not only what changed.
TEST_F(WindowsBackEndsTest, Direct3D9ResetAtF11DrawsTheFullscreenFrameWholeAndF11AgainTheSameScreen) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  UseTestBuild();
  const Window window = StartMenu(WithRenderer(""));
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(DrewWith("direct3d"));
  ASSERT_TRUE(SelectGame(window, 3)) << "a game's panel: more of the frame to lose";
  ASSERT_TRUE(PointerShownAt(window, kNeutralX, kNeutralY));
  const RgbImage before = SettledWindow(window);
  ASSERT_EQ(before.width, kWidth);

  PressToggle(dpy(), kToggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return ClientGeometry(dpy(), window).width == kScreenWidth; }, Ms(10000)))
      << "F11 must fill the screen";
  // Frames follow that draw only what changed, over the reset texture.
  const FramePlacement frame = FramePlacement::Fullscreen(kScreenWidth, kScreenHeight);
  ASSERT_TRUE(PointerShownInFullscreen(window, frame))
      << "the pointer is drawn where it lies in the fullscreen frame";
  RgbImage fullscreen;
  ::testing::AssertionResult whole = ::testing::AssertionFailure();
  WaitUntil([&] { return bool(whole = ShowsTheFrameScaled(before, fullscreen = WindowImage(window), frame)); },
            Ms(5000));
  EXPECT_TRUE(whole) << "the fullscreen frame must be drawn whole: " << SaveBeside(fullscreen, "fullscreen")
                     << ", before " << SaveBeside(before, "before");

  PressToggle(dpy(), kToggles[0]);
  ASSERT_TRUE(WaitUntil([&] { return ClientGeometry(dpy(), window).width == kWidth; }, Ms(10000)))
      << "F11 again gives the window back";
  ASSERT_TRUE(PointerShownAt(window, kNeutralX, kNeutralY));
  const RgbImage after = SettledWindow(window);
  const int differ = PixelsThatDiffer(before, after);
  EXPECT_EQ(differ, 0) << differ << " pixels differ (-1: the sizes); before " << SaveBeside(before, "before")
                       << ", after " << SaveBeside(after, "after");
}

}  // namespace
}  // namespace e2e
