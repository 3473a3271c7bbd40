// Frames drawn and shown in part match frames drawn whole: the program as
// shipped, and its test build with every frame drawn and presented whole
// (POCKET_FULL_REDRAW=1), each on its own X server, are driven through the
// same long sequence, and the two screens must not differ by one pixel after
// any step. Also: a window uncovered while the menu is idle is repainted.

#include <memory>
#include <string>
#include <thread>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

constexpr int kShareX = 175;
constexpr int kShareY = 468;
constexpr int kLaunchY = 540;
// A point of the waiting box's border, left of its centre (400, 280).
constexpr int kWaitBorderX = 254;
constexpr int kWaitBorderY = 280;
constexpr Rgb kWaitBorderGreen{32, 96, 32};

struct Screen {
  Display* display = nullptr;
  Window window = 0;
};

class PartialFramesTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    fullXvfb_ = std::make_unique<Xvfb>(temp() / "xvfb-full.log");
    ASSERT_TRUE(fullXvfb_->ok()) << fullXvfb_->error();
  }

  // Starts both programs and waits for their windows.
  bool StartBoth() {
    StartProgram();
    partial_ = {dpy(), WaitForMenuWindow()};
    ProgramOptions options = DefaultOptions();
    options.display = fullXvfb_->name();
    options.env.emplace_back("POCKET_FULL_REDRAW", "1");
    fs::create_directories(temp() / "full");
    // Only the test build reads the switch; it finds the art in the folder it lies in.
    const fs::path reference = stage().dir() / "pocket-pastimes-full-redraw";
    fs::copy_file(E2E_PAD_MENU, reference, fs::copy_options::overwrite_existing);
    fullProgram_ = std::make_unique<Program>(reference, options, temp() / "full");
    fullScreen_ = {fullXvfb_->display(),
                    FindWindowByTitle(fullXvfb_->display(), kTitle, Ms(10000))};
    return partial_.window != 0 && fullScreen_.window != 0;
  }

  static RgbImage WindowImage(const Screen& screen) {
    const Geometry origin = ClientGeometry(screen.display, screen.window);
    return ReadScreen(screen.display, origin.x, origin.y, kWidth, kHeight);
  }

  static bool Shows(const Screen& screen, int x, int y, Rgb colour) {
    const Geometry origin = ClientGeometry(screen.display, screen.window);
    return WaitUntil([&] { return ReadPixel(screen.display, origin.x + x, origin.y + y) == colour; },
                     Ms(5000));
  }

  // The window's picture once two reads 35 ms apart agree.
  static RgbImage Settled(const Screen& screen) {
    RgbImage last = WindowImage(screen);
    for (int i = 0; i < 40; ++i) {
      std::this_thread::sleep_for(Ms(35));
      RgbImage now = WindowImage(screen);
      if (now.rgb == last.rgb) return now;
      last = std::move(now);
    }
    return last;
  }

  // Both screens, settled, must be the same to the pixel.
  void ExpectSame(const std::string& step) {
    const RgbImage partial = Settled(partial_);
    const RgbImage full = Settled(fullScreen_);
    int differing = 0;
    for (std::size_t i = 0; i < partial.rgb.size(); i += 3) {
      differing += partial.rgb[i] != full.rgb[i] || partial.rgb[i + 1] != full.rgb[i + 1] ||
                   partial.rgb[i + 2] != full.rgb[i + 2];
    }
    if (differing == 0) return;
    ADD_FAILURE() << differing << " pixels differ after " << step << "; saved "
                  << SaveBeside(partial, step + "-partial") << " and "
                  << SaveBeside(full, step + "-full");
  }

  // Moves the pointer on both screens and waits for both to show it there.
  void PointTo(int x, int y, const std::string& step) {
    for (const Screen* screen : {&partial_, &fullScreen_}) {
      MovePointer(screen->display, screen->window, x, y);
      EXPECT_TRUE(Shows(*screen, x, y, kPointerPixel)) << step;
    }
    ExpectSame(step);
  }

  void ClickBoth(const std::string& step) {
    for (const Screen* screen : {&partial_, &fullScreen_}) Click(screen->display, 1);
    ExpectSame(step);
  }

  Screen partial_;
  Screen fullScreen_;
  std::unique_ptr<Xvfb> fullXvfb_;
  std::unique_ptr<Program> fullProgram_;
};

TEST_F(PartialFramesTest, EveryStepMatchesTheFrameDrawnWhole) {
  ASSERT_TRUE(StartBoth());
  PointTo(kNeutralX, kNeutralY, "start");
  // Down the list and back up, hovering every button and the gaps between.
  for (int y = 30; y < 580; y += 29) PointTo(kListX, y, "sweep down to " + std::to_string(y));
  for (int y = 575; y > 30; y -= 41) PointTo(kListX - 90, y, "sweep up to " + std::to_string(y));
  // Across the screen, through the panel, the share button and the list.
  for (int x = 5; x < 800; x += 61) PointTo(x, kShareY, "across to " + std::to_string(x));
  PointTo(kShareX, kShareY, "on share");
  PointTo(kNeutralX, kNeutralY, "off share");
  for (int game : {2, 7, 0, 9}) {
    const int y = kListTop + kListSpacing * game;
    PointTo(kListX, y, "on game " + std::to_string(game));
    ClickBoth("select game " + std::to_string(game));
    PointTo(kLaunchX, kLaunchY, "on launch with game " + std::to_string(game));
    PointTo(kNeutralX, kNeutralY, "off launch with game " + std::to_string(game));
  }
  ClickBoth("clear");
  PointTo(kListX, kListTop + kListSpacing * 4, "on game 4");
  ClickBoth("select game 4 again");
  PointTo(kLaunchX, kLaunchY, "on launch");
  for (const Screen* screen : {&partial_, &fullScreen_}) Click(screen->display, 1);
  for (const Screen* screen : {&partial_, &fullScreen_})
    EXPECT_TRUE(Shows(*screen, kWaitBorderX, kWaitBorderY, kWaitBorderGreen)) << "waiting box";
  ExpectSame("waiting box");
}

// With nothing changing the menu presents nothing; a part of its window
// that another window covered must still be repainted when uncovered.
TEST_F(PartialFramesTest, UncoveredWindowIsRepaintedWhileIdle) {
  StartProgram();
  const Screen screen{dpy(), WaitForMenuWindow()};
  ASSERT_NE(screen.window, 0u);
  MovePointer(dpy(), screen.window, kNeutralX, kNeutralY);
  ASSERT_TRUE(Shows(screen, kNeutralX, kNeutralY, kPointerPixel));
  const RgbImage before = Settled(screen);
  const Geometry origin = ClientGeometry(dpy(), screen.window);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(dpy(), DefaultScreen(dpy()));
  const Window cover = XCreateWindow(dpy(), DefaultRootWindow(dpy()), origin.x + 100,
                                     origin.y + 100, 400, 300, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                     &attributes);
  XMapRaised(dpy(), cover);
  XSync(dpy(), False);
  ASSERT_TRUE(WaitUntil([&] { return ReadPixel(dpy(), origin.x + 300, origin.y + 250) ==
                                     Rgb{255, 255, 255}; },
                        Ms(5000)));
  XDestroyWindow(dpy(), cover);
  XSync(dpy(), False);
  const RgbImage after = Settled(screen);
  EXPECT_TRUE(after.rgb == before.rgb)
      << "not repainted; saved " << SaveBeside(after, "uncovered") << " and "
      << SaveBeside(before, "before");
}

}  // namespace
}  // namespace e2e
