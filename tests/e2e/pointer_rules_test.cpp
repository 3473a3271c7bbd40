// Where the menu takes the pointer to be when it has not moved yet and when it
// has left the window, seen from outside through the pointer pixel and the
// hover tint of the list button under it.
#include <thread>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"

// After the harness: X11's macros (None, Bool) would break GoogleTest's headers.
#include <X11/extensions/XTest.h>

namespace e2e {
namespace {

// The window is centred on the 1024 x 768 screen.
constexpr int kWindowLeft = (1024 - 800) / 2;
constexpr int kWindowTop = (768 - 600) / 2;

// Over the second list button (centred on (590, 118)), and a point of its
// body and the same point of the third button, untinted alike.
constexpr int kOverButtonX = 590;
constexpr int kOverButtonY = 120;
constexpr int kBodyX = 520;
constexpr int kBodyDy = -16;
constexpr int kSecondY = 118;
constexpr int kThirdY = 168;

class PointerRulesTest : public E2eTest {
 protected:
  void MovePointerOnScreen(int x, int y) {
    XTestFakeMotionEvent(dpy(), DefaultScreen(dpy()), x, y, CurrentTime);
    XSync(dpy(), False);
  }

  // The second button darkened: its body no longer matches the third's.
  bool SecondButtonTinted(Window window) const {
    const Rgb second = WindowPixel(window, kBodyX, kSecondY + kBodyDy);
    const Rgb third = WindowPixel(window, kBodyX, kThirdY + kBodyDy);
    return !Near(second, third, kTolerance);
  }

  RgbImage Splash() {
    auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
    EXPECT_TRUE(splash.has_value());
    return splash ? *splash : RgbImage{};
  }
};

TEST_F(PointerRulesTest, PointerRestingOverTheWindowAtStartUpReadsTheOriginUntilItMoves) {
  // Resting on the second list button before the window opens under it.
  MovePointerOnScreen(kWindowLeft + kOverButtonX, kWindowTop + kOverButtonY);
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_EQ(ClientGeometry(dpy(), window).x, kWindowLeft);
  ASSERT_EQ(ClientGeometry(dpy(), window).y, kWindowTop);

  ASSERT_TRUE(WindowPixelBecomes(window, 0, 0, kPointerPixel, 0, Ms(10000)))
      << "the pointer pixel must sit at (0, 0) until the pointer moves\n" << ProgramOutput();
  std::this_thread::sleep_for(kQuietPeriod);
  const RgbImage splash = Splash();
  ASSERT_EQ(splash.width, kWidth);
  EXPECT_EQ(WindowPixel(window, 0, 0), kPointerPixel);
  EXPECT_NE(WindowPixel(window, kOverButtonX, kOverButtonY), kPointerPixel);
  EXPECT_FALSE(SecondButtonTinted(window)) << "nothing is under a pointer that has not moved";

  MovePointer(dpy(), window, kOverButtonX + 1, kOverButtonY);
  EXPECT_TRUE(WindowPixelBecomes(window, kOverButtonX + 1, kOverButtonY, kPointerPixel, 0));
  EXPECT_TRUE(WaitUntil([&] { return SecondButtonTinted(window); }, Ms(5000)))
      << "once moved, the button under it darkens";
  EXPECT_TRUE(WindowPixelBecomes(window, 0, 0, splash.At(0, 0), 1));
}

TEST_F(PointerRulesTest, PointerLeavingTheWindowKeepsItsLastPlaceInsideUnlessAButtonIsHeld) {
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  MovePointer(dpy(), window, kOverButtonX, kOverButtonY);
  ASSERT_TRUE(WindowPixelBecomes(window, kOverButtonX, kOverButtonY, kPointerPixel, 0, Ms(10000)));
  ASSERT_TRUE(WaitUntil([&] { return SecondButtonTinted(window); }, Ms(5000)));

  // One jump to the right of the window, past its edge at x = 799.
  MovePointerOnScreen(kWindowLeft + 900, kWindowTop + kOverButtonY);
  std::this_thread::sleep_for(kQuietPeriod);
  const RgbImage splash = Splash();
  ASSERT_EQ(splash.width, kWidth);
  EXPECT_TRUE(WindowPixelBecomes(window, kOverButtonX, kOverButtonY, kPointerPixel, 0, Ms(0)))
      << "the position must stay at the last point inside";
  EXPECT_TRUE(WindowPixelBecomes(window, 799, kOverButtonY, splash.At(799, kOverButtonY), 1, Ms(0)))
      << "not the point where the pointer crossed the edge";
  EXPECT_TRUE(SecondButtonTinted(window)) << "and the button under it stays darkened";

  // With a button held the position follows the pointer out of the window:
  // its pixel leaves the drawing area.
  MovePointer(dpy(), window, 300, 560);
  ASSERT_TRUE(WindowPixelBecomes(window, 300, 560, kPointerPixel, 0));
  XTestFakeButtonEvent(dpy(), Button1, True, CurrentTime);
  XSync(dpy(), False);
  MovePointerOnScreen(kWindowLeft + 900, kWindowTop + 560);
  EXPECT_TRUE(WindowPixelBecomes(window, 300, 560, splash.At(300, 560), 1));
  EXPECT_TRUE(WindowPixelBecomes(window, 799, 560, splash.At(799, 560), 1, Ms(0)));
  XTestFakeButtonEvent(dpy(), Button1, False, CurrentTime);
  XSync(dpy(), False);
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

// A warp (what some remote desktops and pointer tools do) moves the pointer
// without the raw device motion that XTest also makes.
TEST_F(PointerRulesTest, PointerWarpedIntoTheWindowFromOutsideCountsAsMoved) {
  MovePointerOnScreen(kWindowLeft + 900, kWindowTop + 560);
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(WindowPixelBecomes(window, 0, 0, kPointerPixel, 0, Ms(10000))) << ProgramOutput();
  XWarpPointer(dpy(), None, DefaultRootWindow(dpy()), 0, 0, 0, 0, kWindowLeft + kOverButtonX,
               kWindowTop + kOverButtonY);
  XSync(dpy(), False);
  EXPECT_TRUE(WindowPixelBecomes(window, kOverButtonX, kOverButtonY, kPointerPixel, 0));
  EXPECT_TRUE(WaitUntil([&] { return SecondButtonTinted(window); }, Ms(5000)));
}

}  // namespace
}  // namespace e2e
