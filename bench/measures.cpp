// The bench's measurements, each taken from outside the program (see
// measures.h), and the judging of a frame trace against the 60 Hz schedule.
#include "measures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace bench {
namespace {

constexpr int kTolerance = 2;  // per channel; the same pictures, drawn 1:1
constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kPollNs = kMs;
constexpr std::int64_t kFrameNs = 1000000000 / 60;
constexpr int kStartTimeoutMs = 10000;
constexpr int kPanelTimeoutMs = 1000;
constexpr int kWindowTimeoutMs = 1000;  // for the window already on the screen
constexpr double kSettleMs = 1000;  // after the first frame, before a CPU window
constexpr double kHoverMs = 70;     // a pointer move seen by at least three frames

// Polls the screen about every millisecond until the checks hold; the time
// they were seen, or empty after the timeout or once `alive` says the
// program has gone.
template <typename Alive>
std::optional<std::int64_t> WaitForPixels(const Xvfb& x, const std::vector<PixelCheck>& checks,
                                          int timeoutMs, Alive alive) {
  const std::int64_t end = NowNs() + timeoutMs * kMs;
  std::int64_t next = NowNs();
  for (;;) {
    if (x.Shows(checks, kTolerance)) return NowNs();
    if (NowNs() > end || !alive()) return std::nullopt;
    next = std::max(next + kPollNs, NowNs());
    SleepUntilNs(next);
  }
}

// The time the first frame was seen, once the window has the size the scene
// asks for.
std::optional<std::int64_t> WaitForFirstFrame(const Xvfb& x, Child& child, const Scene& scene) {
  const std::optional<std::int64_t> seen =
      WaitForPixels(x, scene.firstFrame, kStartTimeoutMs, [&] { return child.Running(); });
  if (!seen) {
    std::fprintf(stderr, "bench-driver: no first frame from \"%s\" (%s); run left out\n",
                 scene.title.c_str(), child.Running() ? "none within the time allowed" : "it ended");
    return seen;
  }
  if (scene.width == 0) return seen;
  const Xvfb::Size size = x.WindowSize(scene.title, kWindowTimeoutMs);
  if (size.width == scene.width && size.height == scene.height) return seen;
  std::fprintf(stderr, "bench-driver: WRONG WINDOW: \"%s\" is %d x %d, not %d x %d; run left out\n",
               scene.title.c_str(), size.width, size.height, scene.width, scene.height);
  return std::nullopt;
}

// False when the desktop could not be set up for the launch.
bool Prepare(const Launch& launch) {
  if (!launch.prepare || launch.prepare()) return true;
  std::fprintf(stderr, "bench-driver: the desktop could not be set up for %s\n",
               launch.argv.empty() ? "?" : launch.argv.back().c_str());
  return false;
}

// A path over the buttons that reaches a new pixel at every step, crossing
// from button to button and moving within each.
Point SweepPoint(const Scene& scene, int step) {
  const int width = scene.sweepTo.x - scene.sweepFrom.x;
  const int height = scene.sweepTo.y - scene.sweepFrom.y;
  const int down = (step * 5) % (2 * height);
  const int y = down < height ? down : 2 * height - down;
  const int x = (step * 13) % width;
  return {scene.sweepFrom.x + x, scene.sweepFrom.y + y};
}

// Moves the pointer every `stepNs` until `endNs`.
void SweepPointer(const Xvfb& x, const Scene& scene, std::int64_t stepNs, std::int64_t endNs) {
  int step = 0;
  for (std::int64_t next = NowNs(); next < endNs; next += stepNs) {
    SleepUntilNs(next);
    const Point at = SweepPoint(scene, step++);
    x.MovePointer(at.x, at.y);
  }
}

struct CpuShare {
  double program = 0;
  double server = 0;
};

// CPU seconds per wall second of the program and of the X server while
// `during` runs.
template <typename During>
CpuShare MeasureCpu(const Xvfb& x, pid_t program, During during) {
  const std::int64_t cpu0 = ProcessCpuNs(program);
  const std::int64_t server0 = ProcessCpuNs(x.pid());
  const std::int64_t wall0 = NowNs();
  during();
  const std::int64_t cpu1 = ProcessCpuNs(program);
  const std::int64_t server1 = ProcessCpuNs(x.pid());
  const double wall = static_cast<double>(NowNs() - wall0);
  return {static_cast<double>(cpu1 - cpu0) / wall, static_cast<double>(server1 - server0) / wall};
}

std::vector<std::int64_t> ReadTrace(const fs::path& file, std::int64_t from, std::int64_t to) {
  std::vector<std::int64_t> times;
  std::ifstream in(file);
  std::int64_t t = 0;
  while (in >> t) {
    if (t >= from && t <= to) times.push_back(t);
  }
  return times;
}

std::optional<std::int64_t> ReadProbeTime(const fs::path& file) {
  std::ifstream in(file);
  std::int64_t t = 0;
  if (in >> t) return t;
  return std::nullopt;
}

// Selects the target's game: pointer onto its button, then a click once the
// menu has drawn it hovered. Empty when the panel did not come.
std::optional<std::int64_t> SelectGame(const Xvfb& x, Child& child, const PanelTarget& target) {
  x.MovePointer(target.button.x, target.button.y);
  SleepMs(kHoverMs);
  x.Click();
  return WaitForPixels(x, target.panel, kPanelTimeoutMs, [&] { return child.Running(); });
}

}  // namespace

std::optional<double> TimeToFirstFrame(const Xvfb& x, const Launch& launch, const Scene& scene) {
  if (!Prepare(launch)) return std::nullopt;
  x.MovePointer(scene.rest.x, scene.rest.y);
  Child child(launch.argv, launch.env, launch.log);
  if (!child.started()) return std::nullopt;
  const std::optional<std::int64_t> seen = WaitForFirstFrame(x, child, scene);
  child.Stop();
  if (!seen) return std::nullopt;
  return NsToMs(*seen - child.startNs());
}

Launch WithEnv(Launch launch, const std::vector<std::string>& env) {
  launch.env.insert(launch.env.end(), env.begin(), env.end());
  return launch;
}

std::vector<std::vector<double>> AlternateTimeToFirstFrame(const Xvfb& x,
                                                           const std::vector<Launch>& launches,
                                                           const Scene& scene, int runs) {
  return AlternateTimeToFirstFrame(x, launches, std::vector<Scene>(launches.size(), scene), runs);
}

std::vector<std::vector<double>> AlternateTimeToFirstFrame(const Xvfb& x,
                                                           const std::vector<Launch>& launches,
                                                           const std::vector<Scene>& scenes,
                                                           int runs) {
  for (std::size_t i = 0; i < launches.size(); ++i) TimeToFirstFrame(x, launches[i], scenes[i]);
  const std::size_t n = launches.size();
  std::vector<std::vector<double>> times(n);
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t which = (static_cast<std::size_t>(run) + i) % n;
      if (const auto ms = TimeToFirstFrame(x, launches[which], scenes[which]))
        times[which].push_back(*ms);
    }
  }
  return times;
}

std::optional<LoadFigures> MeasureLoad(const Xvfb& x, const Launch& launch, const Scene& scene,
                                       double seconds) {
  if (!Prepare(launch)) return std::nullopt;
  x.MovePointer(scene.rest.x, scene.rest.y);
  Child child(launch.argv, launch.env, launch.log);
  if (!child.started() || !WaitForFirstFrame(x, child, scene)) return std::nullopt;
  SleepMs(kSettleMs);
  const auto window = static_cast<std::int64_t>(seconds * 1e9);
  const CpuShare idle = MeasureCpu(x, child.pid(), [&] { SleepUntilNs(NowNs() + window); });
  const CpuShare moving = MeasureCpu(
      x, child.pid(), [&] { SweepPointer(x, scene, kFrameNs, NowNs() + window); });
  LoadFigures figures;
  figures.idleCpu = idle.program;
  figures.idleServer = idle.server;
  figures.movingCpu = moving.program;
  figures.movingServer = moving.server;
  figures.peakKb = PeakMemoryKb(child.pid());
  if (!child.Running()) return std::nullopt;
  child.Stop();
  return figures;
}

PacingFigures JudgePacing(const std::vector<std::int64_t>& presentNs) {
  PacingFigures figures;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < presentNs.size(); ++i)
    intervals.push_back(NsToMs(presentNs[i] - presentNs[i - 1]));
  if (intervals.empty()) return figures;
  // The schedule's phase is not known from outside: take the one that most
  // intervals follow.
  static constexpr double kSchedule[3] = {16, 17, 17};
  int bestWithin = -1;
  for (int phase = 0; phase < 3; ++phase) {
    int within = 0;
    int late = 0;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
      const double due = kSchedule[(i + static_cast<std::size_t>(phase)) % 3];
      within += std::abs(intervals[i] - due) <= 1.0 ? 1 : 0;
      late += intervals[i] > due + 1.0 ? 1 : 0;
    }
    if (within > bestWithin) {
      bestWithin = within;
      figures.late = late;
    }
  }
  figures.intervals = static_cast<int>(intervals.size());
  figures.withinPercent = 100.0 * bestWithin / static_cast<double>(intervals.size());
  figures.meanMs = NsToMs(presentNs.back() - presentNs.front()) / static_cast<double>(intervals.size());
  figures.maxMs = *std::max_element(intervals.begin(), intervals.end());
  return figures;
}

std::optional<PacingFigures> MeasurePacing(const Xvfb& x, const Launch& launch, const Scene& scene,
                                           const fs::path& traceFile, double seconds) {
  constexpr std::int64_t kStepNs = 4 * kMs;  // several moves in every frame
  x.MovePointer(scene.rest.x, scene.rest.y);
  std::error_code ignored;
  fs::remove(traceFile, ignored);
  Child child(launch.argv, launch.env, launch.log);
  if (!child.started() || !WaitForFirstFrame(x, child, scene)) return std::nullopt;
  SleepMs(kSettleMs);
  SweepPointer(x, scene, kStepNs, NowNs() + 1000 * kMs);
  const std::int64_t from = NowNs();
  SweepPointer(x, scene, kStepNs, from + static_cast<std::int64_t>(seconds * 1e9));
  const std::int64_t to = NowNs();
  // The trace is written through a buffer that ending the program flushes.
  if (!child.Running() || !child.Stop()) return std::nullopt;
  const std::vector<std::int64_t> times = ReadTrace(traceFile, from, to);
  if (times.size() < 2) return std::nullopt;
  return JudgePacing(times);
}

std::vector<double> ClickToPanel(const Xvfb& x, const Launch& launch, const Scene& scene,
                                 const std::vector<PanelTarget>& targets, int clicks) {
  std::vector<double> latencies;
  x.MovePointer(scene.rest.x, scene.rest.y);
  Child child(launch.argv, launch.env, launch.log);
  if (!child.started() || !WaitForFirstFrame(x, child, scene)) return latencies;
  SleepMs(kSettleMs);
  for (int i = 0; i < clicks && child.Running(); ++i) {
    const PanelTarget& target = targets[static_cast<std::size_t>(i) % targets.size()];
    x.MovePointer(target.button.x, target.button.y);
    SleepMs(kHoverMs);
    // The panel must not be on the screen already, or the click proves nothing.
    if (x.Shows(target.panel, kTolerance)) continue;
    const std::int64_t clicked = NowNs();
    x.Click();
    const auto seen = WaitForPixels(x, target.panel, kPanelTimeoutMs, [&] { return child.Running(); });
    if (seen) latencies.push_back(NsToMs(*seen - clicked));
  }
  child.Stop();
  return latencies;
}

std::vector<double> ClickToGame(const Xvfb& x, const Launch& program, const Scene& scene,
                                const std::vector<PanelTarget>& targets, Point launch,
                                const fs::path& probeFile, int runs) {
  std::vector<double> latencies;
  for (int run = 0; run < runs; ++run) {
    const PanelTarget& target = targets[static_cast<std::size_t>(run * 3) % targets.size()];
    std::error_code ignored;
    fs::remove(probeFile, ignored);
    x.MovePointer(scene.rest.x, scene.rest.y);
    Child child(program.argv, program.env, program.log);
    if (!child.started() || !WaitForFirstFrame(x, child, scene)) continue;
    SleepMs(kSettleMs / 4);
    if (!SelectGame(x, child, target)) continue;
    x.MovePointer(launch.x, launch.y);
    SleepMs(kHoverMs);
    const std::int64_t clicked = NowNs();
    x.Click();
    const std::int64_t end = clicked + 3000 * kMs;
    std::optional<std::int64_t> started;
    while (!started && NowNs() < end) {
      SleepMs(1);
      started = ReadProbeTime(probeFile);
    }
    child.WaitForExit(2000);
    if (started) latencies.push_back(NsToMs(*started - clicked));
  }
  return latencies;
}

}  // namespace bench
