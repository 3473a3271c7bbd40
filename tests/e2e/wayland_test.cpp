// The menu as a native Wayland client: weston nested in the test's own Xvfb
// (its x11 back end), the menu given only the compositor (no DISPLAY, and no
// zenity on its PATH for SDL to show a box with). It does not test Wayland
// drawing pixel for pixel; the X tests do that for the shared code.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {
namespace {

constexpr const char* kSocketName = "pocket-wayland-0";

// Weston on an X server, with a runtime folder and socket of its own and no
// configuration file, so nothing of a person's session reaches it. ok()
// once its socket is there; stopped and reaped on destruction, which must
// come before the server's.
class NestedWeston {
 public:
  NestedWeston(const std::string& display, const fs::path& runtimeDir, ScreenSize size) {
    fs::create_directories(runtimeDir);
    // Wayland clients refuse a runtime folder others may enter.
    chmod(runtimeDir.c_str(), 0700);
    support::ChildOptions options;
    support::SetVariable(options.env, "DISPLAY", display);
    support::SetVariable(options.env, "XDG_RUNTIME_DIR", runtimeDir.string());
    support::SetVariable(options.env, "WAYLAND_DISPLAY", std::nullopt);
    support::SetVariable(options.env, "WAYLAND_SOCKET", std::nullopt);
    options.output = runtimeDir / "weston.log";
    log_ = options.output;
    weston_ = std::make_unique<support::Child>(
        std::vector<std::string>{"weston", "--backend=x11-backend.so",
                                 std::string("--socket=") + kSocketName, "--no-config",
                                 "--idle-time=0", "--width=" + std::to_string(size.width),
                                 "--height=" + std::to_string(size.height)},
        options);
    if (!weston_->started()) {
      error_ = "weston cannot be started: " + weston_->error();
      return;
    }
    // A limit for a loaded machine, not a measure: weston makes its socket
    // once its back end and shell are loaded.
    bool exited = false;
    const bool listening = WaitUntil(
        [&] {
          exited = !weston_->Running();
          return exited || fs::exists(runtimeDir / kSocketName);
        },
        Ms(20000), Ms(10)) && !exited;
    if (!listening) {
      error_ = std::string(exited ? "weston ended" : "weston made no socket") +
               " on the test's Xvfb:\n" + ReadFile(log_);
    }
  }
  ~NestedWeston() {
    if (weston_) weston_->Stop(Ms(3000));
  }
  NestedWeston(const NestedWeston&) = delete;
  NestedWeston& operator=(const NestedWeston&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool Running() const { return weston_ && weston_->Running(); }
  std::string Log() const { return ReadFile(log_); }

 private:
  std::unique_ptr<support::Child> weston_;
  fs::path log_;
  std::string error_;
};

std::vector<std::string> LinesContaining(const std::string& text, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(part) != std::string::npos) found.push_back(line);
  }
  return found;
}

class WaylandTest : public E2eTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(E2eTest::SetUp());
    runtimeDir_ = temp() / "wayland-runtime";
    weston_ = std::make_unique<NestedWeston>(
        std::string(DisplayString(dpy())), runtimeDir_, ScreenSize{kScreenWidth, kScreenHeight});
    if (!weston_->ok()) GTEST_SKIP() << weston_->error();
  }
  void TearDown() override {
    weston_.reset();
    E2eTest::TearDown();
  }

  // The menu as a native Wayland client and nothing else: no X server to
  // fall back to, and an empty PATH, so no zenity for SDL's box.
  ProgramOptions WaylandOptions() {
    const fs::path emptyPath = temp() / "empty-path";
    fs::create_directories(emptyPath);
    ProgramOptions options = DefaultOptions();
    options.display = std::nullopt;
    options.pathPrefix.clear();
    options.env.emplace_back("PATH", emptyPath.string());
    options.env.emplace_back("XDG_RUNTIME_DIR", runtimeDir_.string());
    options.env.emplace_back("WAYLAND_DISPLAY", kSocketName);
    options.env.emplace_back("SDL_VIDEODRIVER", "wayland");
    // Under the sanitizers (make test-sanitize), the leak check takes the
    // suppressions of SDL's Wayland backend, which leaves its window's
    // decorations unfreed (tests/sanitize/lsan-wayland.supp).
    if (std::getenv("LSAN_OPTIONS"))
      options.env.emplace_back("LSAN_OPTIONS", "suppressions=" E2E_WAYLAND_LSAN_SUPPRESSIONS
                                               ":print_suppressions=0");
    return options;
  }

  std::string WestonLog() const { return "weston's log:\n" + weston_->Log(); }

  // A failed start ends at once or waits for ever for a box that never
  // maps: the limit is one for a loaded machine, not a measure.
  static constexpr Ms kPromptEnd{10000};

  fs::path runtimeDir_;
  std::unique_ptr<NestedWeston> weston_;
};

// Points of the menu's window that only the background covers.
constexpr std::pair<int, int> kBackgroundPoints[] = {
    {20, 580}, {780, 20}, {760, 590}, {5, 300}, {795, 300}};

// Whether the screen shows the splash's background points (within 1 per
// channel) for a window of the menu's size at some place: the compositor
// places its windows where it likes.
bool ShowsTheSplashSomewhere(const RgbImage& screen, const RgbImage& splash) {
  for (int y = 0; y + splash.height <= screen.height; ++y) {
    for (int x = 0; x + splash.width <= screen.width; ++x) {
      const bool all = std::all_of(std::begin(kBackgroundPoints), std::end(kBackgroundPoints),
                                   [&](const auto& point) {
                                     const auto [px, py] = point;
                                     return Near(screen.At(x + px, y + py), splash.At(px, py), 1);
                                   });
      if (all) return true;
    }
  }
  return false;
}

// Each of the back ends that draws on Wayland.
const char* const kWaylandBackEnds[] = {"software", "opengl", "opengles2"};

class WaylandBackEndTest : public WaylandTest,
                           public ::testing::WithParamInterface<const char*> {};

// The compositor works: the menu with all its art shows its first frame in
// weston's output (weston's window on the test's Xvfb), with no input, and
// runs until it is asked to end. Weston activates a window once its first
// frame maps it, and the decorations libdecor commits then reach the screen
// only with the window's next frame: a menu that presented once and never
// again would show a black window.
TEST_P(WaylandBackEndTest, MenuShowsUnderTheCompositorAndRunsUntilEnded) {
  const std::optional<RgbImage> splash = LoadPngFile(stage().dir() / "menu/splash1.png");
  ASSERT_TRUE(splash && splash->width == kWidth && splash->height == kHeight)
      << "the staged menu/splash1.png does not decode at " << kWidth << " x " << kHeight;
  ProgramOptions options = WaylandOptions();
  options.env.emplace_back("SDL_RENDER_DRIVER", GetParam());
  Program& program = StartProgram(options);
  const bool shown = WaitUntil(
      [&] {
        return !program.Running() ||
               ShowsTheSplashSomewhere(ReadScreen(dpy(), 0, 0, kScreenWidth, kScreenHeight),
                                       *splash);
      },
      Ms(10000), Ms(50));
  ASSERT_TRUE(shown && program.Running())
      << "the menu's first frame never showed under weston; screen saved to "
      << SaveScreenshot(std::string("wayland-") + GetParam()) << "\n" << ProgramOutput() << "\n"
      << WestonLog();
  EXPECT_TRUE(LinesContaining(program.Stderr(), "pocket-pastimes:").empty()) << ProgramOutput();

  program.Signal(SIGTERM);
  const int exit = program.WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandBackEndTest, ::testing::ValuesIn(kWaylandBackEnds),
                         [](const auto& info) { return std::string(info.param); });

struct WaylandBrokenArtCase {
  const char* name;
  const char* file;
  bool truncate;  // else the file is deleted
};

void PrintTo(const WaylandBrokenArtCase& c, std::ostream* out) { *out << c.name; }

const WaylandBrokenArtCase kWaylandBrokenArt[] = {
    {"MissingButton", "menu/button.png", false},
    {"TruncatedSplash", "menu/splash1.png", true},
};

class WaylandBrokenArtTest : public WaylandTest,
                             public ::testing::WithParamInterface<WaylandBrokenArtCase> {};

// No box can be shown (SDL's needs zenity, the program's own a surface that
// Wayland does not give): the line goes to standard error and the menu ends
// with 1 at once.
TEST_P(WaylandBrokenArtTest, EndsAtOnceWithOneNamingTheFileOnStandardError) {
  const WaylandBrokenArtCase& broken = GetParam();
  stage().BreakFile(broken.file, broken.truncate);
  Program& program = StartProgram(WaylandOptions());
  const int exit = program.WaitForExit(kPromptEnd);
  EXPECT_EQ(exit, 1) << DescribeExit(exit) << "\n" << ProgramOutput() << "\n" << WestonLog();
  EXPECT_EQ(LinesContaining(program.Stderr(), broken.file).size(), 1u)
      << "one line on standard error must name " << broken.file << "\n" << ProgramOutput();
  EXPECT_TRUE(weston_->Running()) << "weston ended with the menu\n" << WestonLog();
}

INSTANTIATE_TEST_SUITE_P(Wayland, WaylandBrokenArtTest, ::testing::ValuesIn(kWaylandBrokenArt),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
