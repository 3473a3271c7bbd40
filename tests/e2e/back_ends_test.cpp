// The menu on each of SDL's renderers a Linux machine may get, seen from
// outside: the same screens (start-up, hover tints, a selected game, the
// focus ring) on the software path and on OpenGL ES 2 as on OpenGL, each
// within its bound per channel; which back end a run got, from the line the
// test build writes; and the fall to the software path when the back end
// asked for has no driver to draw with.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/probe_menu.h"
#include "tests/e2e/toggle_keys.h"

namespace e2e {
namespace {

struct BackEndCase {
  const char* renderer;
  // The largest difference of a channel from the OpenGL back end's screen:
  // OpenGL ES 2's shaders work at medium precision; the software path's
  // bound is probe_menu.h's.
  int bound;
};

void PrintTo(const BackEndCase& c, std::ostream* out) { *out << c.renderer; }

const BackEndCase kBackEnds[] = {{"software", kSoftwarePathBound}, {"opengles2", 2}};

class BackEndsTest : public ProbeMenuTest {
 protected:
  void SetUp() override {
    ProbeMenuTest::SetUp();
    if (HasFatalFailure()) return;
    // The test build: it names the renderer it draws with.
    fs::copy_file(E2E_PAD_MENU, stage().executable(), fs::copy_options::overwrite_existing);
  }
};

class BackEndScreensTest : public BackEndsTest,
                           public ::testing::WithParamInterface<BackEndCase> {};

TEST_P(BackEndScreensTest, ShowTheOpenGlBackEndsScreensWithinTheirBound) {
  const BackEndCase& backEnd = GetParam();
  const std::vector<RgbImage> reference = WalkThroughScreens(stage(), WithRenderer("opengl"));
  ASSERT_TRUE(DrewWith("opengl"));
  const std::vector<RgbImage> shots = WalkThroughScreens(stage(), WithRenderer(backEnd.renderer));
  ASSERT_TRUE(DrewWith(backEnd.renderer));
  ExpectScreensWithin(reference, "opengl", shots, backEnd.renderer, backEnd.bound);
}

INSTANTIATE_TEST_SUITE_P(Linux, BackEndScreensTest, ::testing::ValuesIn(kBackEnds),
                         [](const auto& info) { return std::string(info.param.renderer); });

// Direct3D 9 hands its back buffer back empty after each reset of its
// device (every change of size) and says so: the next frame must be drawn
// whole, not in part over the empty texture. The test build loses the OpenGL
// back end's frame the same way after every third present; the screens must
// stay those of a run that loses nothing.
TEST_F(BackEndsTest, FrameHandedBackEmptyIsDrawnWholeAgain) {
  const std::vector<RgbImage> reference = WalkThroughScreens(stage(), WithRenderer("opengl"));
  ProgramOptions losing = WithRenderer("opengl");
  losing.env.emplace_back("POCKET_LOSE_FRAME_EVERY", "3");
  const std::vector<RgbImage> shots = WalkThroughScreens(stage(), std::move(losing));
  ASSERT_TRUE(DrewWith("opengl"));
  ExpectScreensWithin(reference, "opengl", shots, "opengl_losing_frames", 0);
}

// The same on a desktop at twice the density (the window at 1600 x 1200,
// drawn from the 2x art) and fullscreen on a wider screen (the frame scaled
// by 4 / 3 between bars): pictures stretched on the software path are
// resampled as a GPU samples them, then blended as ever.
enum class Layout { kDouble, kFullscreen };

struct ScaledCase {
  const char* name;
  const char* renderer;
  Layout layout;
  int bound;
};

void PrintTo(const ScaledCase& c, std::ostream* out) { *out << c.name; }

const ScaledCase kScaled[] = {
    {"software_double", "software", Layout::kDouble, 5},
    {"software_fullscreen", "software", Layout::kFullscreen, 6},
    {"opengles2_fullscreen", "opengles2", Layout::kFullscreen, 2},
};

class ScaledBackEndScreensTest : public BackEndsTest,
                                 public ::testing::WithParamInterface<ScaledCase> {
 protected:
  static constexpr ScreenSize kWideScreen{1280, 800};

  ScreenSize XvfbScreen() const override {
    return GetParam().layout == Layout::kDouble ? kBigScreen : kWideScreen;
  }

  void SetUp() override {
    BackEndsTest::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam().layout == Layout::kDouble) {
      ASSERT_NO_FATAL_FAILURE(SetXftDpi("192"));
    } else {
      ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
  }

  FramePlacement Frame() const {
    return GetParam().layout == Layout::kDouble
               ? FramePlacement::Whole(2)
               : FramePlacement::Fullscreen(kWideScreen.width, kWideScreen.height);
  }

  std::vector<RgbImage> Walk(const std::string& renderer) {
    if (GetParam().layout == Layout::kDouble)
      return WalkThroughScreens(stage(), WithRenderer(renderer), Frame());
    return WalkThroughScreens(stage(), WithRenderer(renderer), Frame(), [&](Window window) {
      PressToggle(dpy(), kToggles[0]);
      if (!WaitUntil([&] {
            const Geometry area = ClientGeometry(dpy(), window);
            return area.width == kWideScreen.width && area.height == kWideScreen.height;
          },
          Ms(15000)))
        return ::testing::AssertionFailure() << "not fullscreen";
      // The steps start once the menu has drawn its fullscreen frame and the
      // window manager is done with the window, not while the pointer's
      // crossings of the change may still be on their way.
      SettledWindow(window);
      return ::testing::AssertionSuccess();
    });
  }
};

TEST_P(ScaledBackEndScreensTest, ShowTheOpenGlBackEndsScreensWithinTheirBound) {
  const ScaledCase& c = GetParam();
  const std::vector<RgbImage> reference = Walk("opengl");
  ASSERT_TRUE(DrewWith("opengl"));
  const std::vector<RgbImage> shots = Walk(c.renderer);
  ASSERT_TRUE(DrewWith(c.renderer));
  ExpectScreensWithin(reference, "opengl", shots, c.renderer, c.bound);
}

INSTANTIATE_TEST_SUITE_P(Linux, ScaledBackEndScreensTest, ::testing::ValuesIn(kScaled),
                         [](const auto& info) { return std::string(info.param.name); });

// Under Xvfb (no direct rendering: its OpenGL is Mesa's on the CPU) the
// software path comes first.
TEST_F(BackEndsTest, SoftwarePathIsTheDefaultWhereTheServerOffersNoDirectRendering) {
  ASSERT_NE(StartMenu(), 0u);
  EXPECT_TRUE(DrewWith("software"));
}

// OpenGL asked for, with no driver to be found: the menu falls to the
// software path and works end to end.
TEST_F(BackEndsTest, OpenGlWithoutADriverFallsToTheSoftwarePathAndWorks) {
  ProgramOptions options = WithRenderer("opengl");
  options.env.emplace_back("LIBGL_DRIVERS_PATH", (temp() / "no-drivers").string());
  options.env.emplace_back("LIBGL_ALWAYS_SOFTWARE", "0");
  const Window window = StartMenu(options);
  ASSERT_NE(window, 0u) << ProgramOutput();
  EXPECT_TRUE(DrewWith("software"));
  ASSERT_TRUE(PointerShownAt(window, kListX, ListY(3)));
  Click(dpy(), Button1);
  EXPECT_TRUE(PreviewShown(window, 3));
  EXPECT_EQ(HoldEscapeUntilTheEnd(), 0) << ProgramOutput();
}

// A back end that fails part-way (its third texture refused, as a driver
// out of memory would) gives way to the next, and the screen shows the whole
// menu, as drawn from the start by the next one. (OpenGL first: a fall to
// OpenGL would make SDL create the system's window again, a new one that
// the test would have to find again.)
TEST_F(BackEndsTest, BackEndThatFailsPartWayGivesWayToTheNextAndTheMenuIsWhole) {
  ProgramOptions options = WithRenderer("opengl");
  options.env.emplace_back("POCKET_REFUSE_TEXTURE", "3");
  const Window window = StartMenu(options);
  ASSERT_NE(window, 0u) << ProgramOutput();
  EXPECT_TRUE(DrewWith("opengl"));
  EXPECT_TRUE(DrewWith("software")) << "the next in the order";
  EXPECT_NE(ProgramOutput().find("the opengl renderer failed"), std::string::npos)
      << ProgramOutput();
  const RgbImage shown = SettledWindow(window);
  EXPECT_EQ(HoldEscapeUntilTheEnd(), 0) << ProgramOutput();
  // Off the coming window, so that the walk's first step is a move.
  MovePointer(dpy(), DefaultRootWindow(dpy()), 1, 1);
  const std::vector<RgbImage> whole = WalkThroughScreens(stage(), WithRenderer("software"));
  ASSERT_FALSE(whole.empty());
  EXPECT_EQ(PixelsThatDiffer(shown, whole.front()), 0)
      << "shown " << SaveBeside(shown, "after-the-fall") << ", drawn whole "
      << SaveBeside(whole.front(), "software");
}

}  // namespace
}  // namespace e2e
