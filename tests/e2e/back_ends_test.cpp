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

namespace e2e {
namespace {

struct BackEndCase {
  const char* renderer;
  // The largest difference of a channel from the OpenGL back end's screen:
  // OpenGL ES 2's shaders work at medium precision; the software path's
  // bound is probe_menu.h's.
  int bound;
};

const BackEndCase kBackEnds[] = {{"software", kSoftwarePathBound}, {"opengles2", 2}};

class BackEndsTest : public ProbeMenuTest {
 protected:
  void SetUp() override {
    ProbeMenuTest::SetUp();
    if (HasFatalFailure()) return;
    // The test build: it names the renderer it draws with.
    fs::copy_file(E2E_PAD_MENU, stage().executable(), fs::copy_options::overwrite_existing);
  }

  ProgramOptions WithRenderer(const std::string& renderer) const {
    ProgramOptions options = MenuOptions();
    options.env.emplace_back("SDL_RENDER_DRIVER", renderer);
    return options;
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
  ASSERT_EQ(reference.size(), std::size(kScreenSteps));
  ASSERT_EQ(shots.size(), std::size(kScreenSteps));
  for (std::size_t i = 0; i < std::size(kScreenSteps); ++i) {
    const std::string name = kScreenSteps[i].name;
    const int largest = LargestDifference(reference[i], shots[i]);
    EXPECT_GE(largest, 0) << name << ": the sizes differ";
    EXPECT_LE(largest, backEnd.bound)
        << name << ": " << PixelsThatDiffer(reference[i], shots[i]) << " pixels differ, by up to "
        << largest << "; opengl " << SaveBeside(reference[i], name + "-opengl") << ", "
        << backEnd.renderer << " " << SaveBeside(shots[i], name + "-" + backEnd.renderer);
  }
}

INSTANTIATE_TEST_SUITE_P(Linux, BackEndScreensTest, ::testing::ValuesIn(kBackEnds),
                         [](const auto& info) { return std::string(info.param.renderer); });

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

}  // namespace
}  // namespace e2e
