// The Windows build (make windows) under Wine, driven by the same harness as
// the Linux build: clicks, keys, the help page, the share address, the
// launch and Esc, on Direct3D 9 and on what the menu falls back to without
// it or without any GPU interface; the failure box; the desktop scale;
// fullscreen under a window manager. What the menu does is proven by the
// Linux build's tests; these prove the Windows side of it.
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/toggle_keys.h"
#include "tests/e2e/windows/windows_fixture.h"

namespace e2e {
namespace {

// The menu's actions are run with each way of drawing a PC may give it
// (kWineDrawings): the fallback must give a menu that works, not only one
// that shows.
std::string DrawingName(const WineDrawing& drawing) { return drawing.name; }

// ---- Clicks, H and the share button ---------------------------------------

class WindowsActionsTest : public WindowsBuildTest, public ::testing::WithParamInterface<WineDrawing> {};

TEST_P(WindowsActionsTest, ClickSelectsHOpensTheHelpPageAndShareOpensTheAddress) {
  constexpr int kSelected = 5;
  const Window window = StartMenuDrawing(GetParam());
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(SelectGame(window, kSelected)) << "a click must select the game";

  TapKey(dpy(), XK_h);
  ASSERT_TRUE(WaitForOpenerCalls(1)) << "H opened nothing\n" << ProgramOutput();
  const auto help = OpenerCalls();
  ASSERT_EQ(help.size(), 1u);
  // Wine's browser hands the host's opener the host's own file: address.
  EXPECT_EQ(help[0], std::vector<std::string>{HelpAddressOf(kSelected)});
  EXPECT_TRUE(program().Running()) << ProgramOutput();

  ASSERT_TRUE(ClickAt(window, kNeutralX, kNeutralY));
  ASSERT_TRUE(IdlePanelShown(window)) << "a click on the background must clear the selection";
  ASSERT_TRUE(ClickAt(window, kShareX, kShareY));
  const int exit = program().WaitForExit(Ms(15000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  ASSERT_TRUE(WaitForOpenerCalls(2)) << "the share address was never opened\n" << ProgramOutput();
  EXPECT_EQ(OpenerCalls().back(), std::vector<std::string>{kShareAddress});
}

TEST_P(WindowsActionsTest, EscHeldEndsTheMenuWithZero) {
  const Window window = StartMenuDrawing(GetParam());
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(SelectGame(window, 2));
  const int exit = HoldEscapeUntilTheEnd();
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_TRUE(OpenerCalls().empty()) << "Esc opens nothing";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsActionsTest, ::testing::ValuesIn(kWineDrawings),
                         [](const auto& info) { return DrawingName(info.param); });

// ---- The launch -----------------------------------------------------------

// Two ways to a launch: a click on a list button and on the launch button,
// and the keyboard walk (Down, Down, Return).
struct LaunchCase {
  const char* name;
  int launched;
  bool byKeyboard;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

const LaunchCase kLaunches[] = {
    {"ClickOnTheListThenOnLaunch", 3, false},
    {"DownDownReturn", 1, true},
};

class WindowsLaunchTest
    : public WindowsBuildTest,
      public ::testing::WithParamInterface<std::tuple<LaunchCase, WineDrawing>> {
 protected:
  void Launch(Window window) {
    const LaunchCase& launch = std::get<0>(GetParam());
    if (!launch.byKeyboard) {
      ASSERT_TRUE(SelectGame(window, launch.launched));
      ASSERT_TRUE(ClickAt(window, kLaunchX, kLaunchClickY));
      return;
    }
    for (int i = 0; i <= launch.launched; ++i) {
      TapKey(dpy(), XK_Down);
      // A release followed at once by a press is taken for auto-repeat.
      std::this_thread::sleep_for(Ms(100));
    }
    ASSERT_TRUE(PreviewShown(window, launch.launched)) << "Down walks the list";
    TapKey(dpy(), XK_Return);
  }
};

TEST_P(WindowsLaunchTest, StartsTheGameInItsFolderAndTheMenuEndsWithZeroWhileItRuns) {
  const int launched = std::get<0>(GetParam()).launched;
  const Window window = StartMenuDrawing(std::get<1>(GetParam()));
  ASSERT_NE(window, 0u);
  ASSERT_NO_FATAL_FAILURE(Launch(window));
  EXPECT_TRUE(WindowPixelBecomes(window, kBoxInsideX, kBoxInsideY, kBoxInside, kTolerance))
      << "the waiting box must show\n" << ProgramOutput();

  const auto record = WaitForProbeRecord(probeRecord(), Ms(20000));
  ASSERT_TRUE(record.has_value()) << "the game never started\n" << ProgramOutput();
  EXPECT_EQ(record->cwd, WindowsPathOfGame(launched, false)) << "the game starts in its folder";
  EXPECT_EQ(record->commandLine, "\"" + WindowsPathOfGame(launched, true) + "\"");
  const int exit = program().WaitForExit(Ms(15000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  const fs::path ended = probeRecord().string() + ".ended";
  EXPECT_FALSE(fs::exists(ended)) << "the game ended before the menu did: nothing shows it outlives it";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(ended); }, Ms(15000)))
      << "the game did not run on to its own end after the menu's";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsLaunchTest,
                         ::testing::Combine(::testing::ValuesIn(kLaunches),
                                            ::testing::ValuesIn(kWineDrawings)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  DrawingName(std::get<1>(info.param));
                         });

// ---- A failed start ---------------------------------------------------------

TEST_F(WindowsBuildTest, MissingMenuPictureShowsTheMessageBoxAndEndsWithOne) {
  stage().RemoveFile("menu/title.png");
  StartProgram(MenuOptions());
  const Window box = WaitForWindow(
      dpy(),
      [&](Window w) {
        const Geometry area = ClientGeometry(dpy(), w);
        return WindowTitle(dpy(), w) == kTitle && area.width != kWidth && area.width > 1;
      },
      MenuWindowTimeout());
  ASSERT_NE(box, 0u) << "no message box\n" << ProgramOutput();
  EXPECT_TRUE(program().Running()) << "the program must wait for the box";
  FocusWindow(dpy(), box);
  TapKey(dpy(), XK_Return);
  const int exit = program().WaitForExit(Ms(15000));
  EXPECT_EQ(exit, 1) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_NE(program().Stderr().find("menu/title.png"), std::string::npos) << ProgramOutput();
}

// ---- The desktop's scale ----------------------------------------------------

// A desktop scale set in a copy of the run's prefix (LogPixels, 96 per 1x),
// on a screen with room for the window at twice the size.
class WineScaledDesktopTest : public WindowsBuildTest {
 protected:
  virtual const char* LogPixels() const = 0;

  ScreenSize XvfbScreen() const override { return {2048, 1536}; }
  fs::path Prefix() const override { return temp() / "wineprefix"; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WindowsBuildTest::SetUp());
    if (IsSkipped()) return;
    fs::copy(wineRun->prefix(), Prefix(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path log = temp() / "reg.log";
    const int exit = RunWineTool(Prefix(),
                                 {"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                                  "REG_DWORD", "/d", LogPixels(), "/f"},
                                 DefaultOptions().display.value(), log, Ms(60000));
    ASSERT_EQ(exit, 0) << "wine reg add " << DescribeExit(exit) << ": " << ReadFile(log);
  }

  // Waits for the menu's window to take its size at the desktop's scale.
  ::testing::AssertionResult HasSize(Window window, const FramePlacement& frame) {
    Geometry area;
    WaitUntil([&] { return (area = ClientGeometry(dpy(), window)).width == frame.width; }, Ms(5000));
    if (area.width == frame.width && area.height == frame.height) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window is " << area.width << " x " << area.height
                                         << ", not " << frame.width << " x " << frame.height;
  }
};

// LogPixels 192: twice the size.
class WindowsDoubleScaleTest : public WineScaledDesktopTest {
 protected:
  static constexpr int kScale = 2;

  const char* LogPixels() const override { return "192"; }

  // Moves the pointer onto the middle of logical pixel (x, y) and waits for
  // the pointer block drawn there.
  ::testing::AssertionResult PointerBlockAt(Window window, int x, int y) {
    MovePointer(dpy(), window, kScale * x + 1, kScale * y + 1);
    return WindowPixelBecomes(window, kScale * x, kScale * y, kPointerPixel, 0);
  }

  // The panel's probe point at twice the size, as the doubled picture has it.
  ::testing::AssertionResult DoubledPanelShows(Window window, const fs::path& relative) {
    const auto picture = LoadDoubled(stage().dir() / "menu", relative);
    if (!picture) return ::testing::AssertionFailure() << relative << " does not decode";
    const int left = kScale * kPanelX - picture->image.width / 2;
    const int top = kScale * kPanelY - picture->image.height / 2;
    const int x = kScale * kProbeX, y = kScale * kProbeY;
    return WindowPixelBecomes(window, x, y, picture->image.At(x - left, y - top), kTolerance);
  }
};

TEST_F(WindowsDoubleScaleTest, LogPixels192GivesTheDoubleWindowAndClicksAtTwiceThePositionsSelect) {
  constexpr int kSelected = 3;
  StartProgram(MenuOptions());
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  Geometry area;
  WaitUntil([&] { return (area = ClientGeometry(dpy(), window)).width == kScale * kWidth; }, Ms(5000));
  EXPECT_EQ(area.width, kScale * kWidth) << "LogPixels 192 asks for a scale of 2";
  EXPECT_EQ(area.height, kScale * kHeight) << "LogPixels 192 asks for a scale of 2";
  ASSERT_TRUE(AwaitFocus(window));
  ASSERT_TRUE(PointerBlockAt(window, kNeutralX, kNeutralY));
  ASSERT_TRUE(DoubledPanelShows(window, "previews/blurb.png")) << "the idle panel, at twice the size";

  ASSERT_TRUE(PointerBlockAt(window, kListX, ListY(kSelected)));
  Click(dpy(), Button1);
  EXPECT_TRUE(DoubledPanelShows(window, fs::path("previews") / (std::string(kGames[kSelected].dir) + ".png")))
      << "the click at twice the position must select that game";
}

// The desktop's scale in quarters of 1x that LogPixels asks for: the window
// is 800 x 600 at that scale, and clicks land on the logical pixel
// floor(window pixel / scale).
struct WineScale {
  const char* name;
  const char* logPixels;
  int quarters;
};

void PrintTo(const WineScale& c, std::ostream* out) { *out << c.name; }

const WineScale kWineScales[] = {
    {"LogPixels144", "144", 6},
    {"LogPixels192", "192", 8},
};

class WindowsQuarterScaleTest : public WineScaledDesktopTest,
                                public ::testing::WithParamInterface<WineScale> {
 protected:
  const char* LogPixels() const override { return GetParam().logPixels; }
  FramePlacement Frame() const { return FramePlacement::AtQuarters(GetParam().quarters); }

  // Clicks the first window pixel that maps to logical pixel (x, y), once a
  // frame shows the pointer there (the hover state the click acts on).
  ::testing::AssertionResult ClickAtScaled(Window window, int x, int y) {
    const FramePlacement frame = Frame();
    MovePointer(dpy(), window, frame.FirstColumnOf(x), frame.FirstRowOf(y));
    auto shown = WindowPixelBecomes(window, frame.MiddleColumnOf(x), frame.MiddleRowOf(y),
                                    kPointerPixel, 0);
    if (shown) Click(dpy(), Button1);
    return shown;
  }
};

// Which game starts says which one the click on the list selected, whatever
// the panel's pictures look like at that scale.
TEST_P(WindowsQuarterScaleTest, OpensAtTheScaledSizeAndClicksAtTheScaledPlacesLaunchTheirGame) {
  constexpr int kSelected = 4;
  StartProgram(MenuOptions());
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  EXPECT_TRUE(HasSize(window, Frame())) << "LogPixels " << GetParam().logPixels;
  ASSERT_TRUE(AwaitFocus(window));
  ASSERT_TRUE(ClickAtScaled(window, kListX, ListY(kSelected)));
  ASSERT_TRUE(ClickAtScaled(window, kLaunchX, kLaunchClickY));
  const auto record = WaitForProbeRecord(probeRecord(), Ms(20000));
  ASSERT_TRUE(record.has_value()) << "no game started\n" << ProgramOutput();
  EXPECT_EQ(record->cwd, WindowsPathOfGame(kSelected, false))
      << "the click at the scaled place must select that game";
  const int exit = program().WaitForExit(Ms(15000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsQuarterScaleTest, ::testing::ValuesIn(kWineScales),
                         [](const auto& info) { return std::string(info.param.name); });

// At 150 % the Windows build under Wine shows the Linux build's screens at
// Xft.dpi 144 on the same Xvfb, step by step: the same 2x art resampled by
// the same rule, the same text from FreeType at the same size, drawn by the
// same Mesa (Wine's opengl32 reaches it, and Wine's Direct3D is OpenGL
// underneath) or by the same SDL software renderer. Direct3D 9 under Wine
// shows one blended pixel of the window 1 away in one channel.
struct WineScaledBackEnd {
  const char* backEnd;       // SDL_RENDER_DRIVER for the Windows build
  const char* linuxBackEnd;  // and for the Linux build it is held against
  int bound;
};

void PrintTo(const WineScaledBackEnd& c, std::ostream* out) { *out << c.backEnd; }

const WineScaledBackEnd kWineScaledBackEnds[] = {
    {"direct3d", "opengl", 1},
    {"direct3d11", "opengl", 0},
    {"opengl", "opengl", 0},
    {"software", "software", 0},
};

class WindowsOneAndAHalfScaleScreensTest : public WineScaledDesktopTest,
                                           public ::testing::WithParamInterface<WineScaledBackEnd> {
 protected:
  static constexpr int kQuarters = 6;
  const char* LogPixels() const override { return "144"; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WineScaledDesktopTest::SetUp());
    if (IsSkipped()) return;
    ASSERT_NO_FATAL_FAILURE(SetXftDpi("144"));
  }
};

TEST_P(WindowsOneAndAHalfScaleScreensTest, ShowTheLinuxBuildsScreensAtXftDpi144) {
  const WineScaledBackEnd& backEnd = GetParam();
  const FramePlacement frame = FramePlacement::AtQuarters(kQuarters);
  const StagedProgram linuxBuild(temp(), LinuxBuild());
  fs::copy_file(E2E_PAD_MENU, linuxBuild.executable(), fs::copy_options::overwrite_existing);
  const std::vector<RgbImage> linuxShots =
      WalkThroughScreens(linuxBuild, WithRenderer(backEnd.linuxBackEnd), frame);
  ASSERT_TRUE(DrewWith(backEnd.linuxBackEnd));
  ASSERT_FALSE(linuxShots.empty());
  ASSERT_EQ(linuxShots.front().width, frame.width) << "Xft.dpi 144 asks for 150 %";
  ASSERT_EQ(linuxShots.front().height, frame.height) << "Xft.dpi 144 asks for 150 %";
  UseTestBuild();
  const std::vector<RgbImage> windowsShots =
      WalkThroughScreens(stage(), WithRenderer(backEnd.backEnd), frame);
  ASSERT_TRUE(DrewWith(backEnd.backEnd));
  ExpectScreensWithin(linuxShots, std::string("linux-") + backEnd.linuxBackEnd, windowsShots,
                      std::string("windows-") + backEnd.backEnd, backEnd.bound);
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsOneAndAHalfScaleScreensTest,
                         ::testing::ValuesIn(kWineScaledBackEnds),
                         [](const auto& info) { return std::string(info.param.backEnd); });

// A window the system gives another density while the menu runs (dragged
// onto a monitor of 150 %) takes that scale at once, where the system
// suggests: its size at 150 % from the corner it had, and the Linux build's
// screens at Xft.dpi 144. Wine gives every monitor the one density, so the
// test build tells the window as the system would, after its first frame.
// SDL under Wine is not per-monitor aware (v2): it keeps the window's size
// in the suggested place, and the frame's end, told of the change, sizes it
// for the density the message gave. SDL alone reported nothing: the window
// stayed 800 x 600 at 1x.
class WindowsDensityChangeTest : public WindowsBuildTest,
                                 public ::testing::WithParamInterface<WineScaledBackEnd> {
 protected:
  ScreenSize XvfbScreen() const override { return {2048, 1536}; }

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WindowsBuildTest::SetUp());
    if (IsSkipped()) return;
    // For the Linux build's reference; Wine reads no X resource for it.
    ASSERT_NO_FATAL_FAILURE(SetXftDpi("144"));
  }
};

TEST_P(WindowsDensityChangeTest, TakesTheNewScaleAtItsSizeFromItsCornerAndShowsTheLinuxScreens) {
  const WineScaledBackEnd& backEnd = GetParam();
  const FramePlacement frame = FramePlacement::AtQuarters(6);
  const StagedProgram linuxBuild(temp(), LinuxBuild());
  fs::copy_file(E2E_PAD_MENU, linuxBuild.executable(), fs::copy_options::overwrite_existing);
  const std::vector<RgbImage> linuxShots =
      WalkThroughScreens(linuxBuild, WithRenderer(backEnd.linuxBackEnd), frame);
  ASSERT_TRUE(DrewWith(backEnd.linuxBackEnd));
  UseTestBuild();
  ProgramOptions options = WithRenderer(backEnd.backEnd);
  options.env.emplace_back("POCKET_DENSITY_CHANGE", "144");
  Geometry area;
  const std::vector<RgbImage> windowsShots =
      WalkThroughScreens(stage(), options, frame, [&](Window window) {
        // Any message after the first frame tells it; the pointer's moves
        // bring some.
        int moves = 0;
        if (!WaitUntil([&] {
              MovePointer(dpy(), window, 2 + moves++ % 2, 2);
              area = ClientGeometry(dpy(), window);
              return area.width == frame.width && area.height == frame.height;
            }, Ms(10000)))
          return ::testing::AssertionFailure() << "the window stayed " << GeometryText(area) << "\n"
                                               << ProgramOutput();
        return ::testing::AssertionSuccess();
      });
  ASSERT_TRUE(DrewWith(backEnd.backEnd));
  const Geometry opened = CentredWindow(XvfbScreen(), kWidth, kHeight, {});
  EXPECT_EQ(area.x, opened.x) << "the corner of the window as it opened at 100 %: " << GeometryText(area);
  EXPECT_EQ(area.y, opened.y) << "the corner of the window as it opened at 100 %: " << GeometryText(area);
  ExpectScreensWithin(linuxShots, std::string("linux-") + backEnd.linuxBackEnd, windowsShots,
                      std::string("windows-") + backEnd.backEnd, backEnd.bound);
}

INSTANTIATE_TEST_SUITE_P(Wine, WindowsDensityChangeTest, ::testing::ValuesIn(kWineScaledBackEnds),
                         [](const auto& info) { return std::string(info.param.backEnd); });

// ---- Fullscreen under a window manager --------------------------------------

TEST_F(WindowsBuildTest, F11UnderOpenboxFillsTheScreenAndGivesTheWindowBack) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  StartProgram(MenuOptions());
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(AwaitFocus(window));
  const auto isFullscreen = [&] {
    const Geometry area = ClientGeometry(dpy(), window);
    return area.x == 0 && area.y == 0 && area.width == kScreenWidth && area.height == kScreenHeight &&
           Has(WindowAtomNames(dpy(), window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN");
  };
  ASSERT_FALSE(isFullscreen());

  PressToggle(dpy(), kToggles[0]);
  ASSERT_TRUE(WaitUntil(isFullscreen, Ms(10000))) << "F11 must fill the screen";
  const FramePlacement frame = FramePlacement::Fullscreen(kScreenWidth, kScreenHeight);
  EXPECT_TRUE(PointerShownInFullscreen(window, frame))
      << "the pointer is drawn where it lies in the fullscreen frame";
  const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
  ASSERT_TRUE(splash.has_value());
  EXPECT_TRUE(WindowPixelBecomes(window, kScreenWidth - 1, kScreenHeight - 1,
                                 splash->At(kWidth - 1, kHeight - 1), 24));

  PressToggle(dpy(), kToggles[0]);
  EXPECT_TRUE(WaitUntil([&] { return ClientGeometry(dpy(), window).width == kWidth; }, Ms(10000)))
      << "F11 again gives the window back";
}

}  // namespace
}  // namespace e2e
