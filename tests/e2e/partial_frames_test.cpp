// Frames drawn and shown in part match frames drawn whole: the program as
// shipped, and its test build with every frame drawn and presented whole
// (POCKET_FULL_REDRAW=1), each on its own X server, are driven through the
// same long sequence, and the two screens must not differ by one pixel after
// any step, at 1x and at the fractional desktop scales, where pictures are
// drawn pixel for pixel from their own resampled art. Also: a window
// uncovered while the menu is idle is repainted.

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scaled_frame.h"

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

// A pixel that tells a step's result has reached a screen: it reads
// `colour` (within `tolerance`), or, with `differs`, anything else.
struct KnownPixel {
  int x = 0, y = 0;
  Rgb colour;
  bool differs = false;
  int tolerance = 0;
};

// The panel's pictures are centred on (kPanelX, kPanelCentreY).
constexpr int kPanelCentreY = 228;

// Whether the pointer at (x, y) is over list button `row`'s test area (x
// 490..689, rows y - 20 .. y + 27 of the row): 1 inside, 0 outside, -1
// within a few pixels of its edge, where a rounded corner may decide.
int ListHover(int row, int x, int y) {
  constexpr int kMargin = 3;
  const int top = ListY(row) - 20, bottom = ListY(row) + 27;
  if (x < kListLeft - kMargin || x > kListRight + kMargin || y < top - kMargin ||
      y > bottom + kMargin)
    return 0;
  if (x >= kListLeft + kMargin && x <= kListRight - kMargin && y >= top + kMargin &&
      y <= bottom - kMargin)
    return 1;
  return -1;
}

fs::path PreviewOf(int game) {
  return fs::path("menu/previews") / (std::string(kGames[game].dir) + ".png");
}

// How long two screens may take to show the same step's result.
constexpr Ms kAgreeTimeout = Ms(5000);

RgbImage WindowPicture(const Screen& screen, int width, int height) {
  const Geometry origin = ClientGeometry(screen.display, screen.window);
  return ReadScreen(screen.display, origin.x, origin.y, width, height);
}

// The window's picture once two reads 35 ms apart agree.
RgbImage SettledPicture(const Screen& screen, int width, int height) {
  RgbImage last = WindowPicture(screen, width, height);
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(Ms(35));
    RgbImage now = WindowPicture(screen, width, height);
    if (now.rgb == last.rgb) return now;
    last = std::move(now);
  }
  return last;
}

// The desktop's scale both servers are set to.
struct Scale {
  const char* name;
  const char* dpi;  // Xft.dpi; null: unset, 1x
  int quarters;
};

void PrintTo(const Scale& scale, std::ostream* out) { *out << scale.name; }

const Scale kScales[] = {
    {"At100", nullptr, 4}, {"At125", "120", 5}, {"At150", "144", 6}, {"At175", "168", 7}};

class PartialFramesTest : public E2eTest, public ::testing::WithParamInterface<Scale> {
 protected:
  static constexpr ScreenSize kRoomyScreen{1920, 1200};

  ScreenSize XvfbScreen() const override { return kRoomyScreen; }

  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    fullXvfb_ = std::make_unique<Xvfb>(temp() / "xvfb-full.log", kRoomyScreen);
    ASSERT_TRUE(fullXvfb_->ok()) << fullXvfb_->error();
    if (const char* dpi = GetParam().dpi) {
      ASSERT_NO_FATAL_FAILURE(SetXftDpi(dpi));
      const fs::path log = temp() / "xrdb-full.log";
      const int exit = RunTool({"xrdb", "-nocpp", "-merge", (temp() / "resources").string()},
                               fullXvfb_->name(), log, Ms(10000));
      ASSERT_EQ(exit, 0) << "xrdb " << DescribeExit(exit) << ": " << ReadFile(log);
    }
    frame_ = FramePlacement::AtQuarters(GetParam().quarters);
  }

  // A window pixel that shows a logical pixel, where the pointer is put
  // and colours are read.
  int WindowX(int x) const { return frame_.PointerColumnOf(x); }
  int WindowY(int y) const { return frame_.PointerRowOf(y); }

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

  RgbImage WindowImage(const Screen& screen) const {
    return WindowPicture(screen, frame_.width, frame_.height);
  }

  // Known pixels are logical; each is read in the middle of its area.
  bool ShowsAll(const Screen& screen, const std::vector<KnownPixel>& pixels) const {
    const Geometry origin = ClientGeometry(screen.display, screen.window);
    return WaitUntil(
        [&] {
          for (const KnownPixel& pixel : pixels) {
            const Rgb read = ReadPixel(screen.display, origin.x + WindowX(pixel.x),
                                       origin.y + WindowY(pixel.y));
            if (Near(read, pixel.colour, pixel.tolerance) == pixel.differs) return false;
          }
          return true;
        },
        Ms(5000));
  }

  // The list buttons' bodies as the idle screen shows them with the pointer
  // over nothing: what the hover tints are told apart from.
  void RecordIdleColours() {
    const Geometry origin = ClientGeometry(fullScreen_.display, fullScreen_.window);
    for (int row = 0; row < kGameCount; ++row) {
      untintedBodies_[row] =
          ReadPixel(fullScreen_.display, origin.x + WindowX(kListX + kListBodyDx),
                    origin.y + WindowY(ListY(row) + kListBodyDy));
    }
    idleRecorded_ = true;
  }

  // What a picture centred on the panel shows at the probe point.
  Rgb PanelProbe(const fs::path& relative) const {
    const auto picture = LoadPngFile(stage().dir() / relative);
    EXPECT_TRUE(picture.has_value()) << relative << " does not decode";
    if (!picture) return {};
    return picture->At(picture->width - picture->width / 2 + kProbeX - kPanelX,
                       picture->height - picture->height / 2 + kProbeY - kPanelCentreY);
  }

  // The pointer pixel, and each list button's body tinted exactly when the
  // pointer is clearly over it: the tint follows the pointer pixel by a pass.
  std::vector<KnownPixel> PointerResult(int x, int y) const {
    std::vector<KnownPixel> pixels = {{x, y, kPointerPixel}};
    if (!idleRecorded_) return pixels;
    for (int row = 0; row < kGameCount; ++row) {
      const int hover = ListHover(row, x, y);
      if (hover < 0) continue;
      pixels.push_back({kListX + kListBodyDx, ListY(row) + kListBodyDy, untintedBodies_[row],
                        hover == 1});
    }
    return pixels;
  }

  RgbImage Settled(const Screen& screen) const {
    return SettledPicture(screen, frame_.width, frame_.height);
  }

  // Both screens, once each shows the step's known pixels, must be the same
  // to the pixel. Two programs reach a step's last frame at their own pace
  // (the hover tints a pass after the pointer pixel), so they are given time
  // to agree; a partial frame that left a pixel wrong keeps it wrong.
  void ExpectSame(const std::string& step, const std::vector<KnownPixel>& result) {
    for (const Screen* screen : {&partial_, &fullScreen_})
      EXPECT_TRUE(ShowsAll(*screen, result)) << "the result of " << step;
    RgbImage partial = Settled(partial_);
    RgbImage full = Settled(fullScreen_);
    const auto agree = [&] {
      if (partial.rgb == full.rgb) return true;
      partial = WindowImage(partial_);
      full = WindowImage(fullScreen_);
      return partial.rgb == full.rgb;
    };
    if (WaitUntil(agree, kAgreeTimeout, Ms(35))) return;
    int differing = 0;
    for (std::size_t i = 0; i < partial.rgb.size(); i += 3) {
      differing += partial.rgb[i] != full.rgb[i] || partial.rgb[i + 1] != full.rgb[i + 1] ||
                   partial.rgb[i + 2] != full.rgb[i + 2];
    }
    ADD_FAILURE() << differing << " pixels differ after " << step << "; saved "
                  << SaveBeside(partial, step + "-partial") << " and "
                  << SaveBeside(full, step + "-full");
  }

  // Moves the pointer on both screens; compares once both show it there.
  void PointTo(int x, int y, const std::string& step) {
    for (const Screen* screen : {&partial_, &fullScreen_})
      MovePointer(screen->display, screen->window, WindowX(x), WindowY(y));
    ExpectSame(step, PointerResult(x, y));
  }

  // Clicks on both screens; the panel then shows the picture (a game's
  // preview, or the idle one once the selection is cleared).
  // Scaled, the panel shows the picture's resampled art, which the 1x file
  // does not tell exactly: the step is then known by the probe point's
  // change (every click here changes the panel's picture).
  void ClickBoth(const std::string& step, const fs::path& panelPicture) {
    const Geometry origin = ClientGeometry(fullScreen_.display, fullScreen_.window);
    const Rgb before = ReadPixel(fullScreen_.display, origin.x + WindowX(kProbeX),
                                 origin.y + WindowY(kProbeY));
    for (const Screen* screen : {&partial_, &fullScreen_}) Click(screen->display, 1);
    if (GetParam().quarters == 4) {
      ExpectSame(step, {{kProbeX, kProbeY, PanelProbe(panelPicture), false, kTolerance}});
    } else {
      ExpectSame(step, {{kProbeX, kProbeY, before, true, 0}});
    }
  }

  static constexpr int kGameCount = 10;
  Screen partial_;
  Screen fullScreen_;
  std::array<Rgb, kGameCount> untintedBodies_{};
  bool idleRecorded_ = false;
  std::unique_ptr<Xvfb> fullXvfb_;
  std::unique_ptr<Program> fullProgram_;
  FramePlacement frame_;
};

TEST_P(PartialFramesTest, EveryStepMatchesTheFrameDrawnWhole) {
  ASSERT_TRUE(StartBoth());
  PointTo(kNeutralX, kNeutralY, "start");
  RecordIdleColours();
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
    ClickBoth("select game " + std::to_string(game), PreviewOf(game));
    PointTo(kLaunchX, kLaunchY, "on launch with game " + std::to_string(game));
    PointTo(kNeutralX, kNeutralY, "off launch with game " + std::to_string(game));
  }
  ClickBoth("clear", "menu/previews/blurb.png");
  PointTo(kListX, kListTop + kListSpacing * 4, "on game 4");
  ClickBoth("select game 4 again", PreviewOf(4));
  PointTo(kLaunchX, kLaunchY, "on launch");
  for (const Screen* screen : {&partial_, &fullScreen_}) Click(screen->display, 1);
  ExpectSame("waiting box", {{kWaitBorderX, kWaitBorderY, kWaitBorderGreen}});
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialFramesTest, ::testing::ValuesIn(kScales),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing changing the menu presents nothing; a part of its window
// that another window covered must still be repainted when uncovered.
using UncoveredWindowTest = E2eTest;

TEST_F(UncoveredWindowTest, UncoveredWindowIsRepaintedWhileIdle) {
  StartProgram();
  const Screen screen{dpy(), WaitForMenuWindow()};
  ASSERT_NE(screen.window, 0u);
  MovePointer(dpy(), screen.window, kNeutralX, kNeutralY);
  const Geometry at = ClientGeometry(dpy(), screen.window);
  ASSERT_TRUE(WaitForPixel(dpy(), at.x + kNeutralX, at.y + kNeutralY,
                           [](Rgb read) { return read == kPointerPixel; }, Ms(5000)));
  const RgbImage before = SettledPicture(screen, kWidth, kHeight);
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
  const RgbImage after = SettledPicture(screen, kWidth, kHeight);
  EXPECT_TRUE(after.rgb == before.rgb)
      << "not repainted; saved " << SaveBeside(after, "uncovered") << " and "
      << SaveBeside(before, "before");
}

}  // namespace
}  // namespace e2e
