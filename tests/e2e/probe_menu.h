// The menu at its own size (1 x on a 1024 x 768 screen) with every game
// replaced by the probe game, as the tests of clicks, keys and pads start it:
// focused, idle, the pointer on the background. The twice-size desktop is
// DoubleDensityTest's (scaled_frame.h).
#pragma once

#include <X11/keysym.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/scaled_frame.h"

namespace e2e {

// The largest difference of a channel that SDL's software renderer shows
// from the OpenGL back end on ProbeMenuTest's screen steps: it rounds each
// blend down where a GPU rounds to nearest, which adds up to 5 where text
// lies blended over its own blended shadow.
inline constexpr int kSoftwarePathBound = 5;

class ProbeMenuTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    // Every game is the probe, so whichever one starts says so.
    for (const CatalogueGame& game : kGames) stage().InstallProbeGame(game.dir, game.exe);
    probeRecord_ = temp() / "probe-record.txt";
  }

  // The pointer pixel as this fixture's screen shows it.
  virtual Rgb ShownPointerPixel() const { return kPointerPixel; }

  // Where a started game writes how it was started.
  const fs::path& probeRecord() const { return probeRecord_; }

  // The menu's options with a started game's record going to probeRecord().
  ProgramOptions MenuOptions() const {
    ProgramOptions options = DefaultOptions();
    options.env.emplace_back("PROBE_OUT", probeRecord_.string());
    return options;
  }

  // Starts the menu, waits for it to hold the input focus and for its idle
  // panel with the pointer on the background; 0 when that never shows.
  Window StartMenu(const ProgramOptions& options) {
    StartProgram(options);
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    const auto focused = AwaitFocus(window);
    EXPECT_TRUE(focused);
    const auto pointer = PointerShownAt(window, kNeutralX, kNeutralY);
    EXPECT_TRUE(pointer);
    const auto idle = IdlePanelShown(window);
    EXPECT_TRUE(idle) << "the menu must start with the idle panel";
    return focused && pointer && idle ? window : 0;
  }
  Window StartMenu() { return StartMenu(MenuOptions()); }

  // Moves the pointer and waits for the frame that shows the pointer pixel
  // there: the hover state that a click acts on is then the one for this
  // position.
  ::testing::AssertionResult PointerShownAt(Window window, int x, int y) {
    MovePointer(dpy(), window, x, y);
    return WindowPixelBecomes(window, x, y, ShownPointerPixel(), 0);
  }

  // The pixel that a picture centred on the panel shows at the probe point.
  Rgb PanelProbeOf(const fs::path& relative) {
    const auto picture = LoadPngFile(stage().dir() / relative);
    EXPECT_TRUE(picture.has_value()) << relative << " does not decode";
    if (!picture) return {};
    return picture->At(picture->width - picture->width / 2 + kProbeX - kPanelX,
                       picture->height - picture->height / 2 + kProbeY - kPanelY);
  }

  static fs::path PreviewOf(int index) {
    return fs::path("menu/previews") / (std::string(kGames[index].dir) + ".png");
  }

  ::testing::AssertionResult IdlePanelShown(Window window) {
    return WindowPixelBecomes(window, kProbeX, kProbeY, PanelProbeOf("menu/previews/blurb.png"),
                              kTolerance);
  }

  ::testing::AssertionResult PreviewShown(Window window, int index) {
    const fs::path preview = PreviewOf(index);
    const Rgb expected = PanelProbeOf(preview);
    if (Near(expected, PanelProbeOf("menu/previews/blurb.png"), kTolerance)) {
      return ::testing::AssertionFailure() << preview << " and the idle picture are too alike";
    }
    return WindowPixelBecomes(window, kProbeX, kProbeY, expected, kTolerance);
  }

  std::vector<std::vector<std::string>> OpenerCalls() const { return ReadOpenerCalls(openerLog()); }

  // The menu's options with SDL's renderer setting naming `renderer`; none
  // for an empty name (the menu's own choice).
  ProgramOptions WithRenderer(const std::string& renderer) const {
    ProgramOptions options = MenuOptions();
    if (!renderer.empty()) options.env.emplace_back("SDL_RENDER_DRIVER", renderer);
    return options;
  }

  // Holds Esc until the program ends; its exit value.
  int HoldEscapeUntilTheEnd() {
    PressKey(dpy(), XK_Escape);
    const int exit = program().WaitForExit(Ms(15000));
    ReleaseKey(dpy(), XK_Escape);
    return exit;
  }

  // Where the pointer rests, and whether it clicks there or a key is pressed,
  // for each screen compared between two runs: the start-up screen, hover
  // tints, a selected game's panel, the focus ring.
  struct ScreenStep {
    const char* name;
    int x;
    int y;
    bool click;
    KeySym key;  // pressed once the pointer is shown; 0 for none
  };
  static inline const ScreenStep kScreenSteps[] = {
      {"start-up", kNeutralX, kNeutralY, false, 0},
      {"list-button-hovered", kListX, ListY(2), false, 0},
      {"share-hovered", kShareBodyX, kShareBodyY, false, 0},
      {"fourth-game-selected", kListX, ListY(3), true, 0},
      {"launch-hovered", kLaunchX, kLaunchClickY - 20, false, 0},
      // Not where the first step rests: the next run's window would open
      // under a pointer already there, and a menu shows no pointer before it
      // moves.
      {"key-ring", kNeutralX + 40, kNeutralY, false, XK_Down},
  };

  // The window's pixels as the screen shows them now.
  RgbImage WindowImage(Window window) const {
    const Geometry area = ClientGeometry(dpy(), window);
    return ReadScreen(dpy(), area.x, area.y, area.width, area.height);
  }

  // The window once nothing has changed for a few frames: a tint may follow
  // the pointer pixel by a frame.
  RgbImage SettledWindow(Window window) const {
    RgbImage last = WindowImage(window);
    WaitUntil(
        [&] {
          std::this_thread::sleep_for(Ms(150));
          RgbImage now = WindowImage(window);
          const bool same = now.rgb == last.rgb;
          last = std::move(now);
          return same;
        },
        Ms(5000), Ms(0));
    return last;
  }

  // Starts `staged` with `options`, walks its menu through kScreenSteps,
  // one picture each, then holds Esc: the menu must end with 0. `prepare`
  // (fullscreen, say) runs once the window has the focus; the steps' places
  // are then found in `frame`.
  std::vector<RgbImage> WalkThroughScreens(
      const StagedProgram& staged, ProgramOptions options, const FramePlacement& frame = {},
      const std::function<::testing::AssertionResult(Window)>& prepare = {}) {
    std::vector<RgbImage> shots;
    // The focus as a fresh server has it: a window before took it and left
    // None behind.
    XSetInputFocus(dpy(), PointerRoot, RevertToPointerRoot, CurrentTime);
    StartProgram(staged, std::move(options));
    const Window window = WaitForMenuWindow();
    // Onto the window's corner, where no step rests: keys reach the window
    // under the pointer where no window manager gives the focus (Wine's),
    // and the first step still makes a move.
    if (window != 0) MovePointer(dpy(), window, 1, 1);
    const auto focused = window != 0 ? AwaitFocus(window) : ::testing::AssertionFailure();
    EXPECT_TRUE(focused);
    if (!focused) return shots;
    if (prepare) {
      const auto prepared = prepare(window);
      EXPECT_TRUE(prepared);
      if (!prepared) return shots;
    }
    for (const ScreenStep& step : kScreenSteps) {
      // The pointer on the first window pixel that maps to the step's
      // logical pixel; its block shows at that logical pixel's middle.
      MovePointer(dpy(), window, frame.FirstColumnOf(step.x), frame.FirstRowOf(step.y));
      const auto shown = WindowPixelBecomes(window, frame.MiddleColumnOf(step.x),
                                            frame.MiddleRowOf(step.y), ShownPointerPixel(), 0);
      EXPECT_TRUE(shown) << step.name;
      if (!shown) return shots;
      if (step.click || step.key) {
        if (step.click) Click(dpy(), Button1);
        if (step.key) TapKey(dpy(), step.key);
        // The change, then the pointer's frame on top of it.
        EXPECT_TRUE(WaitUntil([&] { return WindowImage(window).rgb != shots.back().rgb; }, Ms(5000)))
            << step.name << ": the step changed nothing";
      }
      shots.push_back(SettledWindow(window));
    }
    const int exit = HoldEscapeUntilTheEnd();
    EXPECT_EQ(exit, 0) << "Esc held must end the menu with 0: " << DescribeExit(exit) << "\n"
                       << ProgramOutput();
    return shots;
  }

  // How many pixels differ, -1 when the sizes do.
  static int PixelsThatDiffer(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) count += a.At(x, y) == b.At(x, y) ? 0 : 1;
    }
    return count;
  }

  // The largest difference of one channel of one pixel, -1 when the sizes
  // differ.
  static int LargestDifference(const RgbImage& a, const RgbImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i)
      largest = std::max(largest, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
    return largest;
  }

  // Each step's screen of `shots` within `bound` per channel of the same
  // step's `reference` (the runs named as the pictures saved on a failure
  // are); the figures of each step are printed either way.
  void ExpectScreensWithin(const std::vector<RgbImage>& reference, const std::string& referenceName,
                           const std::vector<RgbImage>& shots, const std::string& shotsName,
                           int bound) const {
    ASSERT_EQ(reference.size(), std::size(kScreenSteps));
    ASSERT_EQ(shots.size(), std::size(kScreenSteps));
    for (std::size_t i = 0; i < std::size(kScreenSteps); ++i) {
      const std::string name = kScreenSteps[i].name;
      const int differ = PixelsThatDiffer(reference[i], shots[i]);
      const int largest = LargestDifference(reference[i], shots[i]);
      std::printf("%s %s: %d pixels differ, by up to %d\n", shotsName.c_str(), name.c_str(),
                  differ, largest);
      EXPECT_GE(largest, 0) << name << ": the sizes differ";
      EXPECT_LE(largest, bound) << name << ": " << differ << " pixels differ, by up to " << largest
                                << "; " << referenceName << " "
                                << SaveBeside(reference[i], name + "-" + referenceName) << ", "
                                << shotsName << " " << SaveBeside(shots[i], name + "-" + shotsName);
    }
  }

  // What the desktop's opener is handed for game `index`'s help page: its
  // file: address in the staged folder, every byte but the unreserved
  // characters and "/" percent-encoded.
  std::string HelpAddressOf(int index) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string path = fs::canonical(stage().dir()).string() + "/games/" + kGames[index].dir + "/about.html";
    std::string address = "file://";
    for (const char c : path) {
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
        address += c;
      } else {
        address += '%';
        address += kHex[byte >> 4];
        address += kHex[byte & 15];
      }
    }
    return address;
  }

 private:
  fs::path probeRecord_;
};

}  // namespace e2e
