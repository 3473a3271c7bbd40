// The long run (make soak): the real menu under a private Xvfb for a given
// number of frames at 60 Hz, with the pointer always moving, games selected
// and cleared, and help pages opened through a stand-in opener. Reports the
// menu's resident memory at the start, after warm-up and at the end, and any
// renderer failure it reported (it runs the menu's test build, in the given
// program's folder, which names the renderer it draws with). Exits 0 when
// memory held flat after warm-up and no renderer failed.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kTitle = "Festival of Pocket Pastimes!";
constexpr int kFramesPerSecond = 60;
constexpr int kWarmUpFrames = 60 * kFramesPerSecond;
constexpr long kAllowedGrowthKb = 1024;
// Menu layout, window coordinates: the list buttons and a point with no
// button that clears the selection. The pointer wanders everywhere, but
// clicks only there, never on the share or launch buttons.
constexpr int kListX = 590;
constexpr int kListY = 68;
constexpr int kListStep = 50;
constexpr int kGames = 10;
constexpr int kClearX = 400;
constexpr int kClearY = 585;

struct Options {
  long frames = 36000;
  fs::path program;
};

// A run that cannot go on. Caught in main, so that the menu and the X server
// this driver started end with it.
struct SoakFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what) { throw SoakFailure(what); }

Options ParseArguments(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--frames") {
      options.frames = std::atol(argv[i + 1]);
    } else if (name == "--program") {
      options.program = fs::absolute(argv[i + 1]);
    } else {
      Fail("unknown option " + name);
    }
  }
  if (options.program.empty() || options.frames <= kWarmUpFrames)
    Fail("usage: soak_driver --program PATH [--frames N, more than " +
         std::to_string(kWarmUpFrames) + "]");
  return options;
}

// The menu, with the stand-in opener first in PATH.
support::ChildOptions MenuOptions(const std::string& display, const fs::path& work) {
  support::ChildOptions menu;
  const char* path = std::getenv("PATH");
  support::SetVariable(menu.env, "DISPLAY", display);
  support::SetVariable(menu.env, "WAYLAND_DISPLAY", std::nullopt);
  support::SetVariable(menu.env, "SDL_VIDEODRIVER", std::nullopt);
  support::SetVariable(menu.env, "PATH",
                       (work / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
  support::SetVariable(menu.env, "SOAK_OPENER_LOG", (work / "opened.txt").string());
  menu.output = work / "menu-stdout.txt";
  menu.errors = work / "menu-stderr.txt";
  return menu;
}

// The test build of the menu, the one that names its renderer, as
// the program of a folder that links everything else of the given program's
// folder: the menu finds its art beside its own file, links resolved.
fs::path StageTestBuild(const fs::path& program, const fs::path& work) {
  const fs::path folder = work / "program";
  fs::create_directories(folder);
  for (const fs::directory_entry& entry : fs::directory_iterator(program.parent_path())) {
    if (entry.path().filename() != program.filename())
      fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
  fs::copy_file(SOAK_TEST_MENU, folder / program.filename());
  return folder / program.filename();
}

void WriteOpener(const fs::path& work) {
  fs::create_directories(work / "bin");
  const fs::path opener = work / "bin/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$SOAK_OPENER_LOG\"\n";
  fs::permissions(opener, fs::perms::owner_all);
}

// A field of /proc/<pid>/status in kB, or -1 when the process is gone.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

long ResidentKb(pid_t pid) { return StatusKb(pid, "VmRSS"); }

// Resident kB of each mapping, named by its file, its kind ([heap],
// [stack]) or, for anonymous memory, its address range.
std::map<std::string, long> ResidentByMapping(pid_t pid) {
  std::map<std::string, long> mappings;
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::string current;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "Rss:") {
      long kb = 0;
      words >> kb;
      mappings[current] += kb;
    } else if (!first.empty() && first.back() != ':') {
      std::string permissions, offset, device, inode, name;
      words >> permissions >> offset >> device >> inode;
      std::getline(words >> std::ws, name);
      current = name.empty() ? "anonymous " + first : name;
    }
  }
  return mappings;
}

// Mappings whose resident size changed by 64 kB or more between two samples.
void PrintMappingChanges(const std::map<std::string, long>& before,
                         const std::map<std::string, long>& after) {
  std::map<std::string, long> change;
  for (const auto& [name, kb] : after) change[name] += kb;
  for (const auto& [name, kb] : before) change[name] -= kb;
  for (const auto& [name, kb] : change) {
    if (kb >= 64 || kb <= -64) std::printf("soak:   %+6ld kB  %s\n", kb, name.c_str());
  }
}

struct Counts {
  long moves = 0;
  long selections = 0;
  long clears = 0;
  long helpPresses = 0;
};

class Driver {
 public:
  Driver(Display* display, Window window) : display_(display) {
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &originX_,
                          &originY_, &child);
  }

  void Move(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), originX_ + x, originY_ + y, 0);
    XFlush(display_);
    ++counts_.moves;
  }
  void Click(int x, int y) {
    Move(x, y);
    // A click acts on what the last frame found under the pointer.
    Pause(milliseconds(60));
    XTestFakeButtonEvent(display_, 1, True, 0);
    XFlush(display_);
    Pause(milliseconds(40));
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }
  void Tap(KeySym key) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, 0);
    XFlush(display_);
    Pause(milliseconds(50));
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
  }
  void Hold(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down, 0);
    XFlush(display_);
  }

  // One round of the activity: the pointer wanders over the whole window for
  // a while, then a game is selected, its help page asked for, and (every
  // other round) the selection cleared.
  void Round(long round, Clock::time_point until) {
    for (int step = 0; step < 40 && Clock::now() < until; ++step) {
      const double t = static_cast<double>(round * 40 + step) * 0.07;
      Move(400 + static_cast<int>(380 * std::sin(t * 1.3)),
           300 + static_cast<int>(280 * std::sin(t * 0.9)));
      Pause(milliseconds(35));
    }
    const int game = static_cast<int>(round % kGames);
    Click(kListX, kListY + game * kListStep);
    ++counts_.selections;
    Pause(milliseconds(100));
    Tap(XK_h);
    ++counts_.helpPresses;
    if (round % 2 == 1) {
      Click(kClearX, kClearY);
      ++counts_.clears;
    }
  }

  // Warm-up: every screen the menu can show (idle and each game selected)
  // with the pointer swept over the whole window on a grid, so that what the
  // program and the driver allocate lazily is allocated before measuring.
  void Sweep() {
    for (int selected = -1; selected < kGames; ++selected) {
      if (selected < 0) {
        Click(kClearX, kClearY);
      } else {
        Click(kListX, kListY + selected * kListStep);
      }
      for (int y = 10; y < 600; y += 40) {
        for (int x = 10; x < 800; x += 40) {
          Move(x, y);
          Pause(milliseconds(17));
        }
      }
    }
    Click(kClearX, kClearY);
  }

  const Counts& counts() const { return counts_; }

  static void Pause(milliseconds time) { std::this_thread::sleep_for(time); }

 private:
  Display* display_;
  int originX_ = 0;
  int originY_ = 0;
  Counts counts_;
};

long CountLines(const fs::path& file, const std::string& containing) {
  std::ifstream in(file);
  long count = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(containing) != std::string::npos) ++count;
  }
  return count;
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

Window WaitForMenuWindow(Display* display, const fs::path& work) {
  const Window window = support::WaitForNetWmName(display, kTitle, std::chrono::seconds(20));
  if (!window) Fail("the menu's window did not appear; see " + (work / "menu-stderr.txt").string());
  return window;
}

// The menu's resident memory over the run, in kB.
struct MemoryRecord {
  long startKb = -1;
  long warmKb = -1;  // once the warm-up is over
  long peakKb = -1;
  long endKb = -1;
  std::map<std::string, long> warmMappings;
  std::map<std::string, long> endMappings;
};

// Anonymous memory is where a leak would show; file pages grow as more of the
// driver's code is touched.
void PrintProgress(pid_t menu, Clock::time_point start) {
  std::printf("soak: %3lds resident %.1f MB (anonymous %.1f MB, files %.1f MB)\n",
              static_cast<long>(
                  std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count()),
              Mb(ResidentKb(menu)), Mb(StatusKb(menu, "RssAnon")), Mb(StatusKb(menu, "RssFile")));
  std::fflush(stdout);
}

// The warm-up sweep, then rounds of activity for the run's frames.
MemoryRecord RunActivity(Driver& driver, pid_t menu, const Options& options,
                         const std::string& displayName, const fs::path& work) {
  const auto start = Clock::now();
  const auto runTime = milliseconds(options.frames * 1000 / kFramesPerSecond);
  const auto warmUpEnd = start + milliseconds(kWarmUpFrames * 1000 / kFramesPerSecond);
  MemoryRecord memory;
  memory.startKb = memory.peakKb = ResidentKb(menu);
  std::printf("soak: %ld frames at %d Hz (%ld s), display %s, work folder %s\n", options.frames,
              kFramesPerSecond, static_cast<long>(runTime.count() / 1000), displayName.c_str(),
              work.c_str());
  std::fflush(stdout);
  driver.Sweep();
  for (long round = 0; Clock::now() < start + runTime; ++round) {
    if (ResidentKb(menu) < 0) Fail("the menu ended during the run");
    driver.Round(round, start + runTime);
    if (memory.warmKb < 0 && Clock::now() >= warmUpEnd) {
      memory.warmKb = ResidentKb(menu);
      memory.warmMappings = ResidentByMapping(menu);
    }
    memory.peakKb = std::max(memory.peakKb, ResidentKb(menu));
    if (round % 15 == 0) PrintProgress(menu, start);
  }
  memory.endKb = ResidentKb(menu);
  memory.endMappings = ResidentByMapping(menu);
  return memory;
}

// Esc held across a few frames ends the menu; true when it ended by itself
// with exit code 0. Killed otherwise.
bool EndMenu(Driver& driver, support::Child& menu) {
  driver.Hold(XK_Escape, true);
  const std::optional<int> exit = menu.WaitForExit(std::chrono::seconds(10));
  driver.Hold(XK_Escape, false);
  menu.Kill();
  return exit == 0;
}

// Prints the figures; true when the run passed.
bool Report(const Counts& counts, const MemoryRecord& memory, const fs::path& work,
            bool exitedZero) {
  const long renderFailures = CountLines(work / "menu-stderr.txt", "renderer failed");
  const long opened = CountLines(work / "opened.txt", "about.html");
  const long growthKb = memory.endKb - memory.warmKb;
  std::printf("soak: %ld pointer moves, %ld selections, %ld clears, %ld help presses, "
              "%ld help pages opened\n",
              counts.moves, counts.selections, counts.clears, counts.helpPresses, opened);
  std::printf("soak: resident memory: start %.1f MB, after warm-up (%d frames) %.1f MB, "
              "end %.1f MB, peak %.1f MB; growth after warm-up %+ld kB (limit %ld kB)\n",
              Mb(memory.startKb), kWarmUpFrames, Mb(memory.warmKb), Mb(memory.endKb),
              Mb(memory.peakKb), growthKb, kAllowedGrowthKb);
  std::printf("soak: mappings that changed after warm-up:\n");
  PrintMappingChanges(memory.warmMappings, memory.endMappings);
  std::printf("soak: renderer failures: %ld\n", renderFailures);
  std::printf("soak: menu ended %s\n", exitedZero ? "with exit code 0" : "badly");
  const bool passed = growthKb < kAllowedGrowthKb && renderFailures == 0 && exitedZero;
  std::printf("soak: %s\n", passed ? "PASS" : "FAIL");
  return passed;
}

// Xvfb, the menu on it, the activity and the menu's end; true when it passed.
bool Soak(const Options& options, const fs::path& work) {
  WriteOpener(work);
  const fs::path program = StageTestBuild(options.program, work);
  support::Xvfb xvfb(work / "xvfb.log");
  if (!xvfb.ok()) Fail("Xvfb did not start: " + xvfb.error());
  support::Child menu({program.string()}, MenuOptions(xvfb.name(), work));
  if (!menu.started()) Fail(menu.error());

  const Window window = WaitForMenuWindow(xvfb.display(), work);
  Driver::Pause(milliseconds(1000));
  Driver driver(xvfb.display(), window);
  const MemoryRecord memory = RunActivity(driver, menu.pid(), options, xvfb.name(), work);
  const bool exitedZero = EndMenu(driver, menu);
  return Report(driver.counts(), memory, work, exitedZero);
}

// The run in a work folder of its own, kept for a look unless the run passed.
int RunInWorkFolder(const Options& options) {
  support::ScratchDir work("pocket-soak-");
  if (work.path().empty()) Fail("cannot make a work folder");
  bool passed = false;
  try {
    passed = Soak(options, work.path());
  } catch (const SoakFailure&) {
    work.Keep();
    throw;
  }
  if (!passed) work.Keep();
  return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return RunInWorkFolder(ParseArguments(argc, argv));
  } catch (const SoakFailure& failure) {
    std::fprintf(stderr, "soak: %s\n", failure.what());
    return 2;
  }
}
