// The Windows build's screens against the Linux build's, pixel for pixel, on
// one Xvfb (both draw with Mesa's llvmpipe): the start-up screen, hover
// tints and a selected game's panel, each build walked through the same
// steps and ended by Esc held.
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/windows/windows_fixture.h"

namespace e2e {
namespace {

RgbImage WindowImage(Display* display, Window window) {
  const Geometry area = ClientGeometry(display, window);
  return ReadScreen(display, area.x, area.y, area.width, area.height);
}

int PixelsThatDiffer(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) count += a.At(x, y) == b.At(x, y) ? 0 : 1;
  }
  return count;
}

// Where the pointer rests (and whether it clicks there) for each screen
// compared: the start-up screen, hover tints, a selected game's panel.
struct ScreenStep {
  const char* name;
  int x;
  int y;
  bool click;
};

const ScreenStep kScreenSteps[] = {
    {"start-up", kNeutralX, kNeutralY, false},
    {"list-button-hovered", kListX, ListY(2), false},
    {"share-hovered", kShareBodyX, kShareBodyY, false},
    {"fourth-game-selected", kListX, ListY(3), true},
    {"launch-hovered", kLaunchX, kLaunchClickY - 20, false},
};

class WindowsScreensTest : public WindowsBuildTest {
 protected:
  // The window once the pointer's frame is drawn and nothing has changed for
  // a few frames: a tint may follow the pointer pixel by a frame.
  RgbImage SettledWindow(Window window) const {
    RgbImage last = WindowImage(dpy(), window);
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(Ms(150));
          RgbImage now = WindowImage(dpy(), window);
          const bool same = now.rgb == last.rgb;
          last = std::move(now);
          return same;
        },
        Ms(5000), Ms(0));
    return last;
  }

  // Walks the menu of `staged` through the steps, one picture each, then
  // holds Esc: the menu must end with 0.
  std::vector<RgbImage> WalkThroughScreens(const StagedProgram& staged) {
    std::vector<RgbImage> shots;
    // The focus as a fresh server has it: the Linux build's window took it
    // and left None behind, and Wine sets none of its own.
    XSetInputFocus(dpy(), PointerRoot, RevertToPointerRoot, CurrentTime);
    StartProgram(staged, MenuOptions());
    const Window window = WaitForMenuWindow();
    const auto focused = window != 0 ? AwaitFocus(window) : ::testing::AssertionFailure();
    EXPECT_TRUE(focused);
    if (!focused) return shots;
    for (const ScreenStep& step : kScreenSteps) {
      const auto shown = PointerShownAt(window, step.x, step.y);
      EXPECT_TRUE(shown) << step.name;
      if (!shown) return shots;
      if (step.click) {
        Click(dpy(), Button1);
        // The panel's change, then the pointer's frame on top of it.
        EXPECT_TRUE(WaitUntil([&] { return WindowImage(dpy(), window).rgb != shots.back().rgb; }, Ms(5000)))
            << step.name << ": the click changed nothing";
      }
      shots.push_back(SettledWindow(window));
    }
    const int exit = HoldEscapeUntilTheEnd();
    EXPECT_EQ(exit, 0) << "Esc held must end the menu with 0: " << DescribeExit(exit) << "\n"
                       << ProgramOutput();
    return shots;
  }
};

TEST_F(WindowsScreensTest, AreTheLinuxBuildsPixelForPixelAndEscHeldEndsBoth) {
  const StagedProgram linuxBuild(temp(), LinuxBuild());
  const std::vector<RgbImage> linuxShots = WalkThroughScreens(linuxBuild);
  const std::vector<RgbImage> windowsShots = WalkThroughScreens(stage());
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
