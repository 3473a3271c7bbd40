// The measurements themselves, each from outside the program: the X screen
// polled about every millisecond, XTest input, /proc, and the frame trace of
// the bench's traced menu. They know where things are on the menu's screen
// only through the checks and points the driver hands them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "process.h"
#include "xserver.h"

namespace bench {

// How to start one program under the bench's Xvfb.
struct Launch {
  std::vector<std::string> argv;
  std::vector<std::string> env;
  fs::path log;
  // Sets the desktop up for it (its scale) before each start, outside every
  // time, for the time to first frame and the load; none: the desktop as it
  // is. False when that failed: the run is not made.
  std::function<bool()> prepare = nullptr;
};

struct Point {
  int x = 0;
  int y = 0;
};

// What the bench knows of the program's window, in root coordinates.
struct Scene {
  std::vector<PixelCheck> firstFrame;  // holds once the first frame is on the screen
  Point rest;                          // inside the window, over no button
  Point sweepFrom;                     // a rectangle over the buttons for a moving pointer
  Point sweepTo;
  // The size the window named `title` must have once the first frame shows;
  // 0 x 0: not checked. A run whose window has another size is left out, said
  // on standard error: a figure at one scale is never one of another.
  std::string title;
  int width = 0;
  int height = 0;
};

// Exec to the moment the checks first hold on the screen, in ms; empty when
// they did not hold within a few seconds.
std::optional<double> TimeToFirstFrame(const Xvfb& x, const Launch& launch, const Scene& scene);

// Adds NAME=value entries to a launch's environment (later ones win).
Launch WithEnv(Launch launch, const std::vector<std::string>& env);

// One unrecorded run of each fills the caches (and lets Wine finish a new
// prefix); then `runs` rounds in which every program starts once, each round
// led by the next program in turn, so that a change in the machine's load
// reaches all alike. One list of times (ms) per launch, in their order; runs
// whose frame never came are left out.
std::vector<std::vector<double>> AlternateTimeToFirstFrame(const Xvfb& x,
                                                           const std::vector<Launch>& launches,
                                                           const Scene& scene, int runs);
// The same with a scene of its own for each launch (a window of another
// size, elsewhere on the screen).
std::vector<std::vector<double>> AlternateTimeToFirstFrame(const Xvfb& x,
                                                           const std::vector<Launch>& launches,
                                                           const std::vector<Scene>& scenes,
                                                           int runs);

struct LoadFigures {
  double idleCpu = 0;      // CPU seconds per wall second, pointer still
  double movingCpu = 0;    // the same, pointer moved every frame over the buttons
  double idleServer = 0;   // the X server's share over the same windows
  double movingServer = 0;
  long peakKb = 0;         // VmHWM after both
};

// Idle, then moving, each over `seconds`, then VmHWM.
std::optional<LoadFigures> MeasureLoad(const Xvfb& x, const Launch& launch, const Scene& scene,
                                       double seconds);

struct PacingFigures {
  int intervals = 0;
  double withinPercent = 0;  // within 1 ms of the 16/17/17 schedule
  double meanMs = 0;
  double maxMs = 0;
  int late = 0;  // more than 1 ms over the schedule
};

// Runs a program that appends a CLOCK_MONOTONIC time per present to the file
// named by POCKET_FRAME_TRACE, with the pointer moving faster than the frame
// rate so that every pass has something new to present.
std::optional<PacingFigures> MeasurePacing(const Xvfb& x, const Launch& launch, const Scene& scene,
                                           const fs::path& traceFile, double seconds);
PacingFigures JudgePacing(const std::vector<std::int64_t>& presentNs);

// What a click on a list button must bring: where the button is and the
// pixels of that game's panel.
struct PanelTarget {
  Point button;
  std::vector<PixelCheck> panel;
};

// Clicks the targets in turn, `clicks` times in all, in one run; each value
// is click to the panel on the screen, in ms. Clicks whose panel never came
// are left out (the caller sees fewer values).
std::vector<double> ClickToPanel(const Xvfb& x, const Launch& launch, const Scene& scene,
                                 const std::vector<PanelTarget>& targets, int clicks);

// One run per value: select a target's game, click "Launch Game!" at
// `launch` and wait for the probe game to write its start time to
// `probeFile`. Click to that time, in ms.
std::vector<double> ClickToGame(const Xvfb& x, const Launch& program, const Scene& scene,
                                const std::vector<PanelTarget>& targets, Point launch,
                                const fs::path& probeFile, int runs);

}  // namespace bench
