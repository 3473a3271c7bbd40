// The menu on X screens of other depths than 24 bits, seen from outside:
// 15 and 16 bits (5 or 6 bits a channel) and 30 bits (10 a channel, as
// some monitors and drivers run). Where the server offers no direct
// rendering (Xvfb) the software path draws there as at 24 bits, and every
// screen shows the 24-bit screen's colours as near as the screen's steps
// allow: the same at 30 bits, each channel at its nearest step at 15 and
// 16 bits, not a step further off for blends worked out at the coarser
// depth. An 8-bit screen (a palette) is one the menu cannot draw on: its
// start-up failure box then fits on the screen, the reason broken into
// lines.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/probe_menu.h"

namespace e2e {
namespace {

struct DepthCase {
  const char* name;
  int depth;
  int redBits;
  int greenBits;
  int blueBits;
};

void PrintTo(const DepthCase& c, std::ostream* out) { *out << c.name; }

const DepthCase kDepths[] = {
    {"depth15", 15, 5, 5, 5},
    {"depth16", 16, 5, 6, 5},
    {"depth30", 30, 10, 10, 10},
};

// An 8-bit channel at the nearest of a `bits`-bit channel's steps, read back
// as 8 bits the way ReadScreen reads the screen.
std::uint8_t NearestStep(std::uint8_t value, int bits) {
  const unsigned largest = (1u << bits) - 1;
  const unsigned step = (value * largest + 127) / 255;
  return std::uint8_t((step * 255 + largest / 2) / largest);
}

Rgb AtNearestSteps(Rgb colour, const DepthCase& depth) {
  return {NearestStep(colour.r, depth.redBits), NearestStep(colour.g, depth.greenBits),
          NearestStep(colour.b, depth.blueBits)};
}

RgbImage AtNearestSteps(RgbImage image, const DepthCase& depth) {
  const int bits[3] = {depth.redBits, depth.greenBits, depth.blueBits};
  for (std::size_t i = 0; i < image.rgb.size(); ++i)
    image.rgb[i] = NearestStep(image.rgb[i], bits[i % 3]);
  return image;
}

class DepthsTest : public ProbeMenuTest, public ::testing::WithParamInterface<DepthCase> {
 protected:
  // The 24-bit screen first, then the case's in its place.
  void UseTheCasesDepth() {
    ASSERT_NO_FATAL_FAILURE(ReplaceXvfb({kScreenWidth, kScreenHeight, GetParam().depth}));
    atTheCasesDepth_ = true;
  }

  Rgb ShownPointerPixel() const override {
    return atTheCasesDepth_ ? AtNearestSteps(kPointerPixel, GetParam()) : kPointerPixel;
  }

  void SetUp() override {
    ProbeMenuTest::SetUp();
    if (HasFatalFailure()) return;
    // The test build: it names the renderer it draws with.
    fs::copy_file(E2E_PAD_MENU, stage().executable(), fs::copy_options::overwrite_existing);
  }

 private:
  bool atTheCasesDepth_ = false;
};

// The menu's own choice, as a player starts it: no renderer asked for.
TEST_P(DepthsTest, SoftwarePathDrawsTheTwentyFourBitScreensAtTheScreensSteps) {
  const DepthCase& depth = GetParam();
  const std::vector<RgbImage> reference = WalkThroughScreens(stage(), MenuOptions());
  ASSERT_TRUE(DrewWith("software"));
  ASSERT_NO_FATAL_FAILURE(UseTheCasesDepth());
  const std::vector<RgbImage> shots = WalkThroughScreens(stage(), MenuOptions());
  ASSERT_TRUE(DrewWith("software"));
  ASSERT_EQ(reference.size(), shots.size());
  std::vector<RgbImage> expected;
  for (const RgbImage& screen : reference) expected.push_back(AtNearestSteps(screen, depth));
  ExpectScreensWithin(expected, "depth24-at-nearest-steps", shots, depth.name, 0);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, DepthsTest, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

class EightBitScreenTest : public E2eTest {
 protected:
  ScreenSize XvfbScreen() const override { return {kScreenWidth, kScreenHeight, 8}; }
};

TEST_F(EightBitScreenTest, FailureBoxFitsOnTheScreenWithTheReasonInLines) {
  Program& program = StartProgram();
  // The box, not the menu's window (which may show for a moment first).
  const Window box = WaitForWindow(
      dpy(),
      [&](Window window) {
        return WindowTitle(dpy(), window) == kTitle && ClientGeometry(dpy(), window).width != kWidth;
      },
      Ms(10000));
  ASSERT_NE(box, 0u) << "no failure box\n" << ProgramOutput();
  EXPECT_NE(program.Stderr().find("no way to draw in the window"), std::string::npos)
      << ProgramOutput();
  const Geometry shown = ClientGeometry(dpy(), box);
  EXPECT_GE(shown.x, 0) << "the box's left part is off the screen: " << SaveScreenshot("box");
  EXPECT_LE(shown.x + shown.width, kScreenWidth)
      << "the box's right part is off the screen: " << SaveScreenshot("box");
  // The reason takes well over 60 characters: in one line the box would be
  // wider than it is tall by far more.
  EXPECT_GT(shown.height * 4, shown.width) << "the reason in one line? " << SaveScreenshot("box");
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(Ms(5000)), -SIGTERM) << ProgramOutput();
}

}  // namespace
}  // namespace e2e
