// A screen smaller than the menu (640 x 480), with and without a window
// manager: the window and its frame lie on the screen, the whole menu shows
// fitted into the window, and clicks land on what is drawn under them.
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/scaled_frame.h"

namespace e2e {
namespace {

constexpr ScreenSize kSmallScreen{640, 480};

struct SmallScreenCase {
  const char* name;
  bool windowManager;
  // Every back end puts the window where the software path does, the GPU
  // ones too (SDL's OpenGL renderers make the window again), and after a
  // fall part-way to the next.
  BackEndRun backEnd = {};
};

const SmallScreenCase kSmallScreenCases[] = {
    {"NoWindowManager", false},
    {"Openbox", true},
    {"NoWindowManagerSoftware", false, {"software"}},
    {"NoWindowManagerOpenGl", false, {"opengl"}},
    {"NoWindowManagerOpenGlEs2", false, {"opengles2"}},
    {"NoWindowManagerOpenGlFallingToSoftware", false, {"opengl", "software"}},
    {"OpenboxSoftware", true, {"software"}},
    {"OpenboxOpenGl", true, {"opengl"}},
    {"OpenboxOpenGlEs2", true, {"opengles2"}},
    {"OpenboxOpenGlFallingToSoftware", true, {"opengl", "software"}},
    {"OpenboxSoftwareFallingToOpenGl", true, {"software", "opengl"}},
};

void PrintTo(const SmallScreenCase& c, std::ostream* out) { *out << c.name; }

class SmallScreenTest : public DoubleDensityTest,
                        public ::testing::WithParamInterface<SmallScreenCase> {
 protected:
  ScreenSize XvfbScreen() const override { return kSmallScreen; }
};

// The window with the frame the manager put around it, centred on the screen
// (the offset rounded down).
bool FrameCentred(const Geometry& window, const FrameExtents& frame) {
  const int outerWidth = frame.left + window.width + frame.right;
  const int outerHeight = frame.top + window.height + frame.bottom;
  return window.x - frame.left == (kSmallScreen.width - outerWidth) / 2 &&
         window.y - frame.top == (kSmallScreen.height - outerHeight) / 2;
}

TEST_P(SmallScreenTest, WholeMenuShowsInsideTheScreenAndClicksMapToIt) {
  const SmallScreenCase& c = GetParam();
  // At 1x: the double-density fixture's probe games, not its scale.
  ASSERT_NO_FATAL_FAILURE(SetXftDpi("96"));
  if (c.windowManager) {
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }
  ProgramOptions options = ProbeOptions();
  AskForBackEnd(stage(), options, c.backEnd);
  StartProgram(options);
  if (c.backEnd.renderer != nullptr) {
    // After a fall the window is a new one: it is looked for once the next
    // back end draws in it.
    ASSERT_TRUE(AwaitDrawingWith(c.backEnd.drawing(), kFirstManagedWindowTimeout));
    ASSERT_TRUE(DrewWith(c.backEnd.renderer));
  }
  const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(AwaitFocus(window));

  // The window with what the manager put around it lies on the screen,
  // centred.
  Geometry geometry;
  FrameExtents borders;
  WaitUntil(
      [&] {
        geometry = ClientGeometry(dpy(), window);
        borders = FrameExtentsOf(dpy(), window);
        return FrameCentred(geometry, borders) && (!c.windowManager || borders.top > 0);
      },
      Ms(3000));
  const std::string where = GeometryText(geometry);
  EXPECT_GE(geometry.x - borders.left, 0) << where;
  EXPECT_GE(geometry.y - borders.top, 0) << where;
  EXPECT_LE(geometry.x + geometry.width + borders.right, kSmallScreen.width) << where;
  EXPECT_LE(geometry.y + geometry.height + borders.bottom, kSmallScreen.height) << where;
  EXPECT_TRUE(FrameCentred(geometry, borders)) << where;
  if (c.windowManager) {
    EXPECT_GT(borders.top, 0) << "openbox gives the window a title bar";
  }
  ASSERT_LT(geometry.width, kWidth) << where;

  // The menu's own corners show at the frame's corners: none is cut off.
  const FramePlacement frame = FramePlacement::Fullscreen(geometry.width, geometry.height);
  const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
  ASSERT_TRUE(splash.has_value());
  const int right = frame.x + frame.width - 1, bottom = frame.y + frame.height - 1;
  EXPECT_TRUE(WindowPixelBecomes(window, right, bottom, splash->At(kWidth - 1, kHeight - 1), 24))
      << "the frame's bottom right corner, " << where;
  EXPECT_TRUE(WindowPixelBecomes(window, frame.x, bottom, splash->At(0, kHeight - 1), 24))
      << "the frame's bottom left corner, " << where;

  // Viking Pogo Derby, then Launch Game!, clicked where the frame draws them.
  // Below 1x the pointer block may fall between window pixels, so nothing
  // waits for it: a press where the last frame did not draw the pointer acts
  // on the frame drawn after the move.
  MovePointer(dpy(), window, frame.MiddleColumnOf(kListX), frame.MiddleRowOf(ListY(0)));
  Click(dpy(), Button1);
  MovePointer(dpy(), window, frame.MiddleColumnOf(kLaunchX), frame.MiddleRowOf(kLaunchClickY));
  Click(dpy(), Button1);
  const auto record = WaitForProbeRecord(probeRecord(), Ms(10000));
  ASSERT_TRUE(record.has_value()) << "the launch click must start the game; " << ProgramOutput();
  EXPECT_EQ(record->cwd, fs::canonical(stage().dir() / "games" / kGames[0].dir).string());
}

INSTANTIATE_TEST_SUITE_P(Cases, SmallScreenTest, ::testing::ValuesIn(kSmallScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
