// The Windows build's screens against the Linux build's, pixel for pixel, on
// one Xvfb (both draw with Mesa's llvmpipe: the Linux build through OpenGL,
// the Windows build through Wine's Direct3D, which is OpenGL underneath):
// the start-up screen, hover tints, a selected game's panel and the focus
// ring, each build walked through the same steps and ended by Esc held.
#include <string>
#include <vector>

#include "tests/e2e/windows/windows_fixture.h"

namespace e2e {
namespace {

class WindowsScreensTest : public WindowsBuildTest {};

TEST_F(WindowsScreensTest, AreTheLinuxBuildsPixelForPixelAndEscHeldEndsBoth) {
  const StagedProgram linuxBuild(temp(), LinuxBuild());
  // The Linux build on its OpenGL back end, Wine's Direct3D being OpenGL
  // on the same Mesa underneath.
  ProgramOptions linuxOptions = MenuOptions();
  linuxOptions.env.emplace_back("SDL_RENDER_DRIVER", "opengl");
  const std::vector<RgbImage> linuxShots = WalkThroughScreens(linuxBuild, linuxOptions);
  const std::vector<RgbImage> windowsShots = WalkThroughScreens(stage(), MenuOptions());
  ASSERT_EQ(linuxShots.size(), std::size(kScreenSteps));
  ASSERT_EQ(windowsShots.size(), std::size(kScreenSteps));
  for (std::size_t i = 0; i < std::size(kScreenSteps); ++i) {
    const std::string name = kScreenSteps[i].name;
    const int differ = PixelsThatDiffer(linuxShots[i], windowsShots[i]);
    EXPECT_EQ(differ, 0) << name << ": " << differ << " pixels differ (-1: the sizes); Linux "
                         << SaveBeside(linuxShots[i], name + "-linux") << ", Windows "
                         << SaveBeside(windowsShots[i], name + "-windows");
  }
}

}  // namespace
}  // namespace e2e
