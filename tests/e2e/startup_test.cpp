// Start-up, the first frames and the ways the menu ends, seen from outside:
// the real program under Xvfb, checked through X properties, screen pixels
// and XTest input.
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

// Points of the window that only the background covers: clear of the title,
// the panel and its shadow, the texts below it, the button column, and the
// window's (0, 0), where the pointer pixel sits until the pointer first moves.
constexpr std::pair<int, int> kBackgroundPoints[] = {
    {20, 580}, {780, 20}, {760, 590}, {5, 300}, {795, 300}};

// The pointer pixel: opaque dark blue, drawn untinted under the hot spot.

class StartupTest : public E2eTest {
 protected:
  RgbImage LoadStagedSplash() {
    auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
    EXPECT_TRUE(splash.has_value()) << "the staged menu/splash1.png does not decode";
    if (!splash) return {};
    EXPECT_EQ(splash->width, kWidth);
    EXPECT_EQ(splash->height, kHeight);
    return *splash;
  }

  // The background shows the splash picture at every point of kBackgroundPoints.
  void ExpectBackgroundIsSplash(Window window) {
    const RgbImage splash = LoadStagedSplash();
    if (splash.width != kWidth || splash.height != kHeight) return;
    bool allMatch = true;
    for (const auto& [x, y] : kBackgroundPoints) {
      const auto matches = WindowPixelBecomes(window, x, y, splash.At(x, y), 1);
      EXPECT_TRUE(matches);
      allMatch = allMatch && matches;
    }
    if (!allMatch) ADD_FAILURE() << "expected background saved to " << SaveBeside(splash, "expected");
  }

  // Waits for the first frame: the background at one of its points.
  ::testing::AssertionResult FirstFrameShown(Window window) {
    const RgbImage splash = LoadStagedSplash();
    if (splash.width != kWidth) return ::testing::AssertionFailure() << "no splash to compare with";
    const auto [x, y] = kBackgroundPoints[0];
    return WindowPixelBecomes(window, x, y, splash.At(x, y), 1, Ms(10000));
  }
};

TEST_F(StartupTest, OpensItsTitledFixedSizeWindowCentredOnTheScreen) {
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);

  EXPECT_EQ(NetWmName(dpy(), window), std::optional<std::string>(kTitle))
      << "_NET_WM_NAME must carry the title as UTF-8";

  const Geometry client = ClientGeometry(dpy(), window);
  EXPECT_EQ(client.width, kWidth);
  EXPECT_EQ(client.height, kHeight);
  EXPECT_EQ(client.x, (kScreenWidth - kWidth) / 2);
  EXPECT_EQ(client.y, (kScreenHeight - kHeight) / 2);

  // No sizing border: a window manager reads min = max from the hints.
  const SizeHints hints = NormalHints(dpy(), window);
  EXPECT_EQ(hints.min, std::pair(kWidth, kHeight));
  EXPECT_EQ(hints.max, std::pair(kWidth, kHeight));
}

TEST_F(StartupTest, BackgroundShowsTheSplashPicture) {
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ExpectBackgroundIsSplash(window);
}

TEST_F(StartupTest, PointerPixelFollowsThePointerExactlyUnderItsHotSpot) {
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(FirstFrameShown(window));
  const RgbImage splash = LoadStagedSplash();
  ASSERT_EQ(splash.width, kWidth);

  MovePointer(dpy(), window, 300, 560);
  EXPECT_TRUE(WindowPixelBecomes(window, 300, 560, kPointerPixel, 0));
  // One pixel only, not a cursor shape or a pixel off by one.
  for (const auto& [x, y] :
       std::initializer_list<std::pair<int, int>>{{299, 560}, {301, 560}, {300, 559}, {300, 561}}) {
    EXPECT_TRUE(WindowPixelBecomes(window, x, y, splash.At(x, y), 1, Ms(0)));
  }

  MovePointer(dpy(), window, 320, 575);
  EXPECT_TRUE(WindowPixelBecomes(window, 320, 575, kPointerPixel, 0));
  EXPECT_TRUE(WindowPixelBecomes(window, 300, 560, splash.At(300, 560), 1))
      << "the old pointer position must show the background again";
}

// ---- Ending ---------------------------------------------------------------

struct EndingCase {
  const char* name;
  void (*end)(Display* display, Window window, Program& program);
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {
    {"EscHeld",
     [](Display* display, Window, Program&) {
       // Left down (the server is the test's own): the menu tests Esc as
       // held at the top of a pass, and on a busy machine one pass can
       // outlast any fixed hold.
       PressKey(display, XK_Escape);
     }},
    {"WindowManagerClose",
     [](Display* display, Window window, Program&) { SendDeleteWindow(display, window); }},
    {"SigTerm", [](Display*, Window, Program& program) { program.Signal(SIGTERM); }},
    {"SigIntAsFromATerminal", [](Display*, Window, Program& program) { program.Signal(SIGINT); }},
};

class EndingTest : public StartupTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, EndsWithExitCodeZero) {
  Program& program = StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(FirstFrameShown(window)) << "the menu must be running its frame loop first";
  ASSERT_TRUE(program.Running());

  GetParam().end(dpy(), window, program);
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Startup, EndingTest, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Finding its own folder -----------------------------------------------

struct InvocationCase {
  const char* name;
  const char* argv0;  // from the working folder; empty: the absolute path
  bool searchPath;
};

void PrintTo(const InvocationCase& c, std::ostream* out) { *out << c.name; }

const InvocationCase kInvocations[] = {
    {"AbsolutePath", "", false},
    {"RelativePath", "../program/pocket-pastimes", false},
    {"FoundInPath", "pocket-pastimes", true},
};

class InvocationTest : public StartupTest, public ::testing::WithParamInterface<InvocationCase> {};

// The working folder holds a decoy menu/ whose background is plain magenta:
// a program that read its art relative to where it was started would show it.
TEST_P(InvocationTest, FindsItsArtNextToItselfNotInTheWorkingFolder) {
  fs::copy(stage().dir() / "menu", elsewhere() / "menu", fs::copy_options::recursive);
  RgbImage magenta{kWidth, kHeight, {}};
  for (int i = 0; i < kWidth * kHeight; ++i) magenta.rgb.insert(magenta.rgb.end(), {255, 0, 255});
  ASSERT_TRUE(WritePng(magenta, elsewhere() / "menu/splash1.png"));

  ProgramOptions options = DefaultOptions();
  options.argv0 = GetParam().argv0;
  options.searchPath = GetParam().searchPath;
  if (options.searchPath) options.pathPrefix.push_back(stage().dir());
  StartProgram(options);

  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ExpectBackgroundIsSplash(window);
}

INSTANTIATE_TEST_SUITE_P(Startup, InvocationTest, ::testing::ValuesIn(kInvocations),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Start-up failures ----------------------------------------------------

std::vector<std::string> LinesContaining(const std::string& text, const std::string& needle,
                                         bool ignoreCase = false) {
  auto fold = [&](std::string s) {
    if (ignoreCase) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (fold(line).find(fold(needle)) != std::string::npos) found.push_back(line);
  }
  return found;
}

struct BrokenArtCase {
  const char* name;
  const char* file;
  bool truncate;       // else the file is deleted
  bool dismissByKey;   // Return in the box, else the window manager's close
};

void PrintTo(const BrokenArtCase& c, std::ostream* out) { *out << c.name; }

const BrokenArtCase kBrokenArt[] = {
    {"MissingButton", "menu/button.png", false, true},
    {"TruncatedSplash", "menu/splash1.png", true, false},
};

class BrokenArtTest : public StartupTest, public ::testing::WithParamInterface<BrokenArtCase> {};

TEST_P(BrokenArtTest, ShowsAMessageBoxThenFailsNamingTheFile) {
  const BrokenArtCase& broken = GetParam();
  stage().BreakFile(broken.file, broken.truncate);
  Program& program = StartProgram();

  // The box is whatever viewable window is not the 800 x 600 menu window.
  const Window box = WaitForWindow(
      dpy(),
      [&](Window window) {
        const Geometry size = ClientGeometry(dpy(), window);
        return size.width != kWidth || size.height != kHeight;
      },
      Ms(10000));
  ASSERT_NE(box, 0u) << "no message box appeared\n" << ProgramOutput();
  EXPECT_TRUE(program.Running()) << "the program must wait for the box to be dismissed";

  if (broken.dismissByKey) {
    FocusWindow(dpy(), box);
    TapKey(dpy(), XK_Return);
  } else {
    SendDeleteWindow(dpy(), box);
  }
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_GT(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_EQ(LinesContaining(program.Stderr(), broken.file).size(), 1u)
      << "one line on standard error must name " << broken.file << "\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Startup, BrokenArtTest, ::testing::ValuesIn(kBrokenArt),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoDisplayCase {
  const char* name;
  std::optional<std::string> display;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

const NoDisplayCase kNoDisplay[] = {
    {"DisplayUnset", std::nullopt},
    {"NoServerAtDisplay", ":6789"},
};

class NoDisplayTest : public StartupTest, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplayTest, FailsSayingThereIsNoDisplay) {
  ProgramOptions options = DefaultOptions();
  options.display = GetParam().display;
  Program& program = StartProgram(options);

  const int exit = program.WaitForExit(Ms(10000));
  EXPECT_GT(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  EXPECT_FALSE(LinesContaining(program.Stderr(), "display", true).empty())
      << "standard error must say the display is missing\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Startup, NoDisplayTest, ::testing::ValuesIn(kNoDisplay),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
