// End-to-end harness: a private Xvfb per test, a throw-away copy of the staged
// program folder (of this build, or of the Windows build run through Wine),
// the program as a child process, and the X11 side of things (finding
// windows, reading screen pixels, XTest input), over tests/support. It knows
// nothing of the menu's layout; the tests hold that knowledge.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace e2e {

namespace fs = std::filesystem;
using Ms = std::chrono::milliseconds;
using support::AllWindows;
using support::IsWindowViewable;
using support::NetWmName;
using support::ScreenSize;
using support::WaitForWindow;
using support::WaitUntil;
using support::Xvfb;

// ---- Pixels ---------------------------------------------------------------

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

// True when every channel differs by at most `tolerance`.
bool Near(Rgb a, Rgb b, int tolerance);

// Tightly packed R, G, B rows from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const;
};

// Decodes a PNG file with the program's own decoder (alpha dropped). Empty on
// any fault, so a test can tell "file broken" from "pixels differ".
std::optional<RgbImage> LoadPngFile(const fs::path& path);
bool WritePng(const RgbImage& image, const fs::path& path);

// ---- Files ----------------------------------------------------------------

std::string ReadFile(const fs::path& path);  // empty when missing
std::vector<std::string> ReadLines(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);

// Which build of the program a test runs, and how: the Linux build's folder
// run directly, or the Windows build's run through Wine in a prefix of the
// test's. Everything else the harness does is the same for both.
struct ProgramBuild {
  fs::path distDir;        // the staged program folder the build made
  std::string executable;  // its file name in there
  fs::path probeGame;      // the probe game built for the same system
  std::string folderName;  // what the tests' copy of the folder is called
  std::vector<std::string> runner;                        // put before the executable
  std::vector<std::pair<std::string, std::string>> env;  // what the runner needs
};
// This tree's own build: build/dist and the probe game beside the tests.
ProgramBuild LinuxBuild();

// A private copy of the built program folder (executable, menu/, games/), so
// a test may delete, break or replace any file in it.
class StagedProgram {
 public:
  // Copies the build's program folder into `parent`/<build.folderName>.
  explicit StagedProgram(const fs::path& parent, ProgramBuild build = LinuxBuild());
  const fs::path& dir() const { return dir_; }
  const ProgramBuild& build() const { return build_; }
  fs::path executable() const { return dir_ / build_.executable; }

  void RemoveFile(const fs::path& relative) const;
  void ReplaceFile(const fs::path& relative, const std::string& bytes) const;
  // Keeps only the first `size` bytes: a damaged download, say.
  void TruncateFile(const fs::path& relative, std::uintmax_t size) const;
  // Cut to half its size when `truncate`, else removed: the two ways the
  // tests break a picture the menu needs.
  void BreakFile(const fs::path& relative, bool truncate) const;
  // Puts the probe program in place of games/<dir>/<exe> (folders created).
  void InstallProbeGame(const std::string& dir, const std::string& exe) const;

 private:
  ProgramBuild build_;
  fs::path dir_;
};

// ---- The X server ---------------------------------------------------------

// Runs a command-line tool to its end with DISPLAY set to `display` (unset
// when empty) and the extra variables, its output added to `log`; the exit
// code (as Program::WaitForExit gives it), or kTimedOut when it had to be
// killed. A tool that cannot start gives 127.
int RunTool(const std::vector<std::string>& argv, const std::optional<std::string>& display,
            const fs::path& log, Ms timeout,
            const std::vector<std::pair<std::string, std::string>>& env = {});

// Openbox, Debian's, managing a private Xvfb: started with a HOME and XDG
// folders of its own under `home` and the given rc.xml, so no person's
// configuration can reach it, and no session manager. ok() once it has
// announced itself on the root window (_NET_SUPPORTING_WM_CHECK).
// Stopped and reaped on destruction, which must come before the server's.
class WindowManager {
 public:
  WindowManager(const std::string& display, const fs::path& home, const std::string& rcXml);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  static bool FramesAWindow(Display* display);

  std::unique_ptr<support::Child> openbox_;
  std::string error_;
};

// The menu's first window under a fresh window manager waits for the manager
// to load what it draws frames with: seconds on a cold machine.
inline constexpr Ms kFirstManagedWindowTimeout{30000};

// The window a running window manager names in _NET_SUPPORTING_WM_CHECK, when
// that window names itself too (as the EWMH asks); 0 when none does.
Window SupportingWmCheck(Display* display);

// How long a test watches for something that must not follow its cause (a
// launch, a toggle, a move): many frames at 60 Hz, even on a loaded machine.
inline constexpr Ms kQuietPeriod{400};

// ---- The program under test -----------------------------------------------

struct ProgramOptions {
  std::optional<std::string> display;  // DISPLAY; unset when empty
  fs::path workDir;                    // where it is started from
  std::vector<fs::path> pathPrefix;    // put before $PATH
  std::vector<std::pair<std::string, std::string>> env;  // extra variables
  // argv[0]. With searchPath it is looked up in PATH (a bare name), else it
  // is the path executed; empty means the absolute path of the executable.
  std::string argv0;
  bool searchPath = false;
  // A command the executable is handed to (Wine, say); argv0 and searchPath
  // then do not apply.
  std::vector<std::string> runner;
};

// WaitForExit's value when the program had to be killed.
constexpr int kTimedOut = INT_MIN;

// One run of a program (a support::Child): stdout and stderr to files, the
// test's session kept from steering it to another display. Killed if it
// still runs at the end.
class Program {
 public:
  Program(const fs::path& executable, const ProgramOptions& options, const fs::path& logDir);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return child_->started(); }
  const std::string& error() const { return child_->error(); }
  pid_t pid() const { return child_->pid(); }

  bool Running() { return child_->Running(); }
  // The exit code, or minus the signal that ended it. On timeout the program
  // is killed, the test fails and kTimedOut is returned.
  int WaitForExit(Ms timeout);
  void Signal(int signal) const { child_->Signal(signal); }

  std::string Stdout() const { return ReadFile(stdoutPath_); }
  std::string Stderr() const { return ReadFile(stderrPath_); }

 private:
  fs::path stdoutPath_;
  fs::path stderrPath_;
  std::unique_ptr<support::Child> child_;
};

std::string DescribeExit(int exitValue);

// ---- Windows --------------------------------------------------------------

struct Geometry {
  int x = 0;  // client area's top-left corner on the root window
  int y = 0;
  int width = 0;
  int height = 0;
};

struct SizeHints {
  std::optional<std::pair<int, int>> min;
  std::optional<std::pair<int, int>> max;
};

// _NET_WM_NAME, else WM_NAME; empty when neither is set.
std::string WindowTitle(Display* display, Window window);
// The first viewable window so titled, polled until the timeout; 0 when none.
Window FindWindowByTitle(Display* display, const std::string& title, Ms timeout);
Geometry ClientGeometry(Display* display, Window window);
SizeHints NormalHints(Display* display, Window window);
// What the window manager put around a window (_NET_FRAME_EXTENTS); all 0
// when it put nothing, or no manager runs.
struct FrameExtents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};
FrameExtents FrameExtentsOf(Display* display, Window window);
// A window property of 32-bit items (CARDINAL, ATOM, or a type of its own
// such as _MOTIF_WM_HINTS); empty when the window has none of that type.
std::vector<long> WindowProperty32(Display* display, Window window, const char* name,
                                   const char* type);
// The names of the atoms in an ATOM-list property (e.g. _NET_WM_STATE).
std::vector<std::string> WindowAtomNames(Display* display, Window window, const char* name);

// ---- Screen ---------------------------------------------------------------

// Pixels of the root window, in root coordinates: what a person would see,
// each channel as 8 bits to the nearest step whatever the screen's depth.
RgbImage ReadScreen(Display* display, int x, int y, int width, int height);
Rgb ReadPixel(Display* display, int x, int y);
// Polls one root pixel until it satisfies `match`; `last` gets the final value.
bool WaitForPixel(Display* display, int x, int y, const std::function<bool(Rgb)>& match,
                  Ms timeout, Rgb* last = nullptr);

// ---- Input (XTest only) ---------------------------------------------------

// Window coordinates: the window's client origin is added.
void MovePointer(Display* display, Window window, int x, int y);
void Click(Display* display, unsigned button, Ms hold = Ms(30));
// What a touch screen or a remote desktop sends for a tap: the motion to
// (x, y) (window coordinates) and the press in one flush, then the release.
void Tap(Display* display, Window window, int x, int y, Ms hold = Ms(30));
void PressKey(Display* display, KeySym key);
void ReleaseKey(Display* display, KeySym key);
void TapKey(Display* display, KeySym key, Ms hold = Ms(30));
// What a window manager does for a newly shown dialog.
void FocusWindow(Display* display, Window window);
// What a window manager sends for the close button: WM_PROTOCOLS/WM_DELETE_WINDOW.
void SendDeleteWindow(Display* display, Window window);

// ---- Helpers standing in for games and the desktop ------------------------

// What the probe game wrote about itself.
struct ProbeRecord {
  pid_t pid = 0;
  std::string cwd;
  std::vector<std::string> argv;
  std::string commandLine;  // the whole line, where the system hands one over
  bool sessionLeader = false;
  std::vector<int> fds;
};
std::optional<ProbeRecord> ParseProbeRecord(const std::string& text);
// Waits for the record file to appear (the probe writes it in one rename).
std::optional<ProbeRecord> WaitForProbeRecord(const fs::path& file, Ms timeout);

// The stand-in opener's log: one entry per call, each the call's arguments.
std::vector<std::vector<std::string>> ReadOpenerCalls(const fs::path& log);

// ---- The fixture ----------------------------------------------------------

// Each test: its own Xvfb, its own staged program, a working folder that is
// not the program folder, and the stand-in xdg-open first in PATH.
class E2eTest : public ::testing::Test {
 protected:
  static constexpr const char* kTitle = "Festival of Pocket Pastimes!";
  static constexpr int kScreenWidth = 1024;
  static constexpr int kScreenHeight = 768;
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  void SetUp() override;
  void TearDown() override;

  // The Xvfb's screen; a fixture asks for another size by overriding it.
  virtual ScreenSize XvfbScreen() const { return {kScreenWidth, kScreenHeight}; }
  // The build whose program folder is staged; the Linux one unless a
  // fixture says otherwise.
  virtual ProgramBuild Build() const { return LinuxBuild(); }

  // Sets the desktop's scale as desktops do: `Xft.dpi: <dpi>` merged into the
  // server's resources with xrdb (no preprocessor). Fails the test when xrdb
  // fails.
  void SetXftDpi(const std::string& dpi);
  // Sets the keyboard's layout as a desktop's layout switcher does (setxkbmap
  // -layout, e.g. "ru"); programs started later read it. Fails the test when
  // setxkbmap fails.
  void SetKeyboardLayout(const std::string& layout);
  // Starts openbox on this test's Xvfb and waits until it manages windows;
  // it ends with the test, before the server. Fails the test when it does not.
  // With kFocus a click in a window gives it the focus, as on a desktop;
  // otherwise openbox binds no button at all.
  enum class WindowManagerClicks { kPassed, kFocus };
  void StartWindowManager(WindowManagerClicks clicks = WindowManagerClicks::kPassed);

  // Ends the program, the window manager and this test's Xvfb, and starts a
  // fresh Xvfb with that screen (another depth, say) in its place. Fails the
  // test when it does not start.
  void ReplaceXvfb(ScreenSize screen);

  Display* dpy() const { return xvfb_->display(); }
  const StagedProgram& stage() const { return *stage_; }
  const fs::path& temp() const { return temp_->path(); }
  const fs::path& elsewhere() const { return elsewhere_; }
  const fs::path& openerLog() const { return openerLog_; }

  // Display, working folder, PATH and the opener's log set as for every run.
  ProgramOptions DefaultOptions() const;
  // Starts the staged program (replacing any earlier run); fails the test
  // when it could not be started.
  Program& StartProgram(const ProgramOptions& options);
  Program& StartProgram() { return StartProgram(DefaultOptions()); }
  // Starts another staged program (of another build, say) the same way.
  Program& StartProgram(const StagedProgram& staged, ProgramOptions options);
  Program& program() { return *program_; }

  // The menu's window, viewable; 0 (and a failure naming the program's
  // output) when it does not show up in time.
  Window WaitForMenuWindow(Ms timeout);
  Window WaitForMenuWindow() { return WaitForMenuWindow(MenuWindowTimeout()); }
  // How long a program of this fixture's build takes at most to show it.
  virtual Ms MenuWindowTimeout() const { return Ms(10000); }

  // Saves the whole screen under the failure folder; returns the path.
  std::string SaveScreenshot(const std::string& label) const;
  // Saves a picture next to the screenshots (e.g. what was expected).
  std::string SaveBeside(const RgbImage& image, const std::string& label) const;
  // The program's output, for failure messages.
  std::string ProgramOutput() const;

  // Whether the last run drew with `renderer`, from the line a test build of
  // the menu writes when it starts drawing (ended by "\r\n" on Windows).
  ::testing::AssertionResult DrewWith(const std::string& renderer) const;
  // Waits for that line: after a fall to a back end, it is written once the
  // window the back end draws in exists.
  ::testing::AssertionResult AwaitDrawingWith(const std::string& renderer,
                                              Ms timeout = Ms(10000)) const;

  // Waits until `window` has the input focus. Without a window manager SDL
  // gives its window the focus itself, and a focus change drops the clicks
  // and keys not yet acted on: input waits for it.
  virtual ::testing::AssertionResult AwaitFocus(Window window, Ms timeout = Ms(5000)) const;

  // A pixel of `window`, in window coordinates, as the screen shows it now.
  Rgb WindowPixel(Window window, int x, int y) const;

  // Waits for a pixel of `window` (window coordinates) to come within
  // `tolerance` of `expected`; on failure saves the screen and says where.
  ::testing::AssertionResult WindowPixelBecomes(Window window, int x, int y, Rgb expected,
                                                int tolerance, Ms timeout = Ms(5000)) const;

 private:
  std::unique_ptr<support::ScratchDir> temp_;
  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<WindowManager> windowManager_;
  std::unique_ptr<StagedProgram> stage_;
  std::unique_ptr<Program> program_;
  fs::path elsewhere_;
  fs::path binDir_;
  fs::path openerLog_;
  int runs_ = 0;
  int servers_ = 0;
};

}  // namespace e2e
