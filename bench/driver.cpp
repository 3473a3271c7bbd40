// The bench driver: one private Xvfb, a throw-away copy of the program folder
// (the probe game in every game folder, the traced menu and the reference
// beside the menu), every figure measured from outside for each of the
// menu's back ends (back_ends.h) against the same references, then a table
// and one "bench: NAME VALUE UNIT" line per figure for scripts.
// Usage: bench-driver --dist DIR --traced EXE --reference EXE --probe EXE
//        [--windows-dist DIR --windows-reference EXE]
//        [--runs N] [--seconds S] [--clicks N] [--launches N]
//        [--only ttff,load,pacing,panel,game,scale,windows] [--keep] [--verbose]
// The Windows figures are taken when the Windows builds are named.
// --keep leaves the work folder (logs, frame trace) in place and names it;
// --verbose lists every sample on standard error.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "back_ends.h"
#include "measures.h"
#include "process.h"
#include "menu_screen.h"
#include "report.h"
#include "tests/support/process.h"
#include "xserver.h"

namespace {

using namespace bench;

// Room for the window at every desktop scale the bench measures, with no
// window manager to take any of it.
constexpr support::ScreenSize kScaleScreen{2560, 1600, 24};

// More of the menu's screen as the bench knows it (menu_screen.h), in
// window coordinates at 1x.
struct CatalogueGame {
  const char* dir;
  const char* exe;
};
// The games' folders and executables in catalogue order, as the build read
// them from launcher/catalogue.tsv.
constexpr CatalogueGame kGames[] = {
#include "catalogue_games.inc"
};
constexpr Point kListButton{590, 68};  // the first button's centre
constexpr int kListRowSpacing = 50;
constexpr Point kPreviewCorner{100, 148};  // 280 x 160, centred on the panel
constexpr Point kLaunchButton{240, 515};

struct Options {
  std::map<std::string, std::string> paths;
  int runs = 12;
  double seconds = 10;
  int clicks = 22;
  int launches = 6;
  std::string only;  // comma-separated figure groups; empty for all
  bool keep = false;
  bool verbose = false;

  bool Wants(const std::string& group) const {
    return only.empty() || ("," + only + ",").find("," + group + ",") != std::string::npos;
  }
};

// A 4 x 3 grid over the preview picture.
std::vector<PixelCheck> PanelChecks(const RgbPicture& preview, Point origin) {
  std::vector<PixelCheck> checks;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int x = preview.width * (2 * column + 1) / 8;
      const int y = preview.height * (2 * row + 1) / 6;
      const Point root = Add(origin, {kPreviewCorner.x + x, kPreviewCorner.y + y});
      checks.push_back({root.x, root.y, preview.At(x, y)});
    }
  }
  return checks;
}

// The machine's one-minute load average: the figures are only as steady as
// the machine they were taken on.
double LoadAverage() {
  double load = NAN;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = NAN;
    std::fclose(file);
  }
  return load;
}

void ListSamples(const Options& options, const char* what, const std::vector<double>& samples) {
  if (!options.verbose) return;
  std::fprintf(stderr, "[bench] %s:", what);
  for (const double sample : samples) std::fprintf(stderr, " %.2f", sample);
  std::fprintf(stderr, "\n");
}

void Progress(const char* what) {
  std::fprintf(stderr, "[bench] %s\n", what);
  std::fflush(stderr);
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--keep" || name == "--verbose") {
      (name == "--keep" ? options.keep : options.verbose) = true;
      --i;
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[i + 1];
    if (name == "--runs") options.runs = std::atoi(value);
    else if (name == "--seconds") options.seconds = std::atof(value);
    else if (name == "--clicks") options.clicks = std::atoi(value);
    else if (name == "--launches") options.launches = std::atoi(value);
    else if (name == "--only") options.only = value;
    else options.paths[name] = value;
  }
  for (const char* required : {"--dist", "--traced", "--reference", "--probe"}) {
    if (!options.paths.count(required)) {
      std::fprintf(stderr, "bench-driver: %s is required\n", required);
      return false;
    }
  }
  return options.runs > 0 && options.seconds > 0 && options.clicks > 0 && options.launches > 0;
}

// The program folder copied, the traced menu and the reference put beside the
// menu, and the probe game in place of every game.
bool StageProgram(const Options& options, const fs::path& program) {
  std::error_code error;
  fs::copy(options.paths.at("--dist"), program, fs::copy_options::recursive, error);
  if (error) return false;
  const auto replace = fs::copy_options::overwrite_existing;
  fs::copy_file(options.paths.at("--traced"), program / "pocket-pastimes-traced", replace, error);
  fs::copy_file(options.paths.at("--reference"), program / "bench-reference", replace, error);
  for (const CatalogueGame& game : kGames) {
    fs::create_directories(program / "games" / game.dir, error);
    fs::copy_file(options.paths.at("--probe"), program / "games" / game.dir / game.exe, replace, error);
  }
  return !error;
}

// Where the bench watches the screen, in root coordinates: the first frame's
// background points and, for each game with a preview, its list button and
// panel points.
struct Watch {
  Scene scene;
  std::vector<PanelTarget> targets;
  Point launchButton;
};

// False when the menu's art gives too few points to watch.
bool MakeWatch(const fs::path& program, Point origin, Watch& watch) {
  watch.scene.firstFrame = BackgroundChecks(DecodePng(program / "menu/splash1.png"), origin);
  watch.scene.rest = Add(origin, kRest);
  watch.scene.sweepFrom = Add(origin, kSweepFrom);
  watch.scene.sweepTo = Add(origin, kSweepTo);
  watch.launchButton = Add(origin, kLaunchButton);
  for (int i = 0; i < static_cast<int>(std::size(kGames)); ++i) {
    const RgbPicture preview = DecodePng(program / "menu/previews" / (std::string(kGames[i].dir) + ".png"));
    if (preview.rgb.empty()) continue;
    watch.targets.push_back({Add(origin, {kListButton.x, kListButton.y + i * kListRowSpacing}),
                             PanelChecks(preview, origin)});
  }
  return watch.scene.firstFrame.size() >= 4 && watch.targets.size() >= 2;
}

// The programs the bench starts, and the files they leave behind. The menu
// and the traced menu are started once per back end (MenuLaunch).
struct Launches {
  fs::path work;
  fs::path probeFile;
  fs::path traceFile;
  Launch menu;
  Launch traced;
  Launch reference;
  Launch presenting;  // the reference showing a new frame every pass
  fs::path referenceTraceFile;
};

Launches MakeLaunches(const fs::path& work, const fs::path& program, const std::string& xName) {
  const std::string display = "DISPLAY=" + xName;
  Launches launches;
  launches.work = work;
  launches.probeFile = work / "probe-started";
  launches.traceFile = work / "frames";
  launches.menu = {{(program / "pocket-pastimes").string()},
                   {display, "BENCH_PROBE_OUT=" + launches.probeFile.string()},
                   work / "menu.log"};
  launches.traced = {{(program / "pocket-pastimes-traced").string()},
                     {display, "POCKET_FRAME_TRACE=" + launches.traceFile.string()},
                     work / "traced.log"};
  launches.reference = {{(program / "bench-reference").string(), (program / "menu/splash1.png").string()},
                        {display},
                        work / "reference.log"};
  launches.referenceTraceFile = work / "reference-frames";
  launches.presenting = {{(program / "bench-reference").string(), (program / "menu/splash1.png").string(),
                          "--present-every-pass"},
                         {display, "POCKET_FRAME_TRACE=" + launches.referenceTraceFile.string()},
                         work / "presenting.log"};
  return launches;
}

// A menu launch given one back end, with a log of its own.
Launch MenuLaunch(const Launches& launches, const Launch& base, const BackEnd& backEnd) {
  Launch launch = WithEnv(base, backEnd.env);
  launch.log = launches.work / (base.log.stem().string() + "-" + backEnd.name + ".log");
  return launch;
}

// The renderer the traced menu last said it drew with in its log.
std::string DrawnWith(const fs::path& log) {
  static constexpr std::string_view kSaid = "pocket-pastimes: drawing with ";
  std::ifstream in(log);
  std::string line;
  std::string drawnWith;
  while (std::getline(in, line)) {
    if (line.starts_with(kSaid)) drawnWith = line.substr(kSaid.size());
  }
  return drawnWith;
}

// Every back end's menu and the reference alternate in one loop, so that the
// reference's times serve every ratio.
void MeasureTimeToFirstFrame(const Options& options, const Xvfb& x, const Launches& launches,
                             const Scene& scene, Figures& figures) {
  Progress("time to first frame");
  std::vector<Launch> all;
  for (const MenuFigures& menu : figures.menus)
    all.push_back(MenuLaunch(launches, launches.menu, menu.backEnd));
  all.push_back(launches.reference);
  std::vector<std::vector<double>> times = AlternateTimeToFirstFrame(x, all, scene, options.runs);
  figures.runs = options.runs;
  figures.ttffReference = std::move(times.back());
  ListSamples(options, "time to first frame, reference (ms)", figures.ttffReference);
  for (std::size_t i = 0; i < figures.menus.size(); ++i) {
    figures.menus[i].ttff = std::move(times[i]);
    ListSamples(options, ("time to first frame, " + figures.menus[i].backEnd.name + " (ms)").c_str(),
                figures.menus[i].ttff);
  }
}

void Progress(const std::string& what, const BackEnd& backEnd) {
  Progress((what + ", " + backEnd.name).c_str());
}

// The menu with one back end on the big screen at one desktop scale, which
// is set in the server's resources just before each start.
Launch ScaledMenuLaunch(const Launches& launches, const BackEnd& backEnd, const DesktopScale& scale,
                        const Xvfb& x) {
  Launch launch = WithEnv(launches.menu, backEnd.env);
  launch.env.push_back("DISPLAY=" + x.name());
  launch.log = launches.work / ("menu-" + backEnd.name + "-at-" + scale.name + ".log");
  launch.prepare = [&x, dpi = scale.dpi] { return x.SetXftDpi(dpi); };
  return launch;
}

// First frame and peak memory at each desktop scale, for each back end, on
// a screen of their own: every back end at every scale alternating in one
// loop for the first frame, then the load run of each for its peak.
void MeasureScales(const Options& options, const Xvfb& x, const Launches& launches,
                   const std::vector<Scene>& scenes, Figures& figures) {
  Progress("time to first frame at each desktop scale");
  const std::vector<DesktopScale> scales = DesktopScales();
  std::vector<Launch> all;
  std::vector<Scene> allScenes;
  for (MenuFigures& menu : figures.menus) {
    for (std::size_t i = 0; i < scales.size(); ++i) {
      all.push_back(ScaledMenuLaunch(launches, menu.backEnd, scales[i], x));
      allScenes.push_back(scenes[i]);
    }
  }
  std::vector<std::vector<double>> times =
      AlternateTimeToFirstFrame(x, all, allScenes, options.runs);
  figures.scaleRuns = options.runs;
  std::size_t at = 0;
  for (MenuFigures& menu : figures.menus) {
    for (const DesktopScale& scale : scales) {
      Progress("peak memory at " + scale.name + " %", menu.backEnd);
      ScaledFigures scaled{scale, std::move(times[at]),
                           MeasureLoad(x, all[at], allScenes[at], options.seconds)};
      const std::string what = "time to first frame at " + scale.name + " %, " + menu.backEnd.name;
      ListSamples(options, (what + " (ms)").c_str(), scaled.ttff);
      menu.scaled.push_back(std::move(scaled));
      ++at;
    }
  }
}

// The groups measured for one back end of the menu.
void MeasureMenu(const Options& options, const Xvfb& x, const Launches& launches,
                 const Watch& watch, MenuFigures& menu) {
  const Launch program = MenuLaunch(launches, launches.menu, menu.backEnd);
  if (options.Wants("load")) {
    Progress("CPU and memory: menu", menu.backEnd);
    menu.load = MeasureLoad(x, program, watch.scene, options.seconds);
  }
  if (options.Wants("pacing")) {
    Progress("frame pacing: traced menu", menu.backEnd);
    const Launch traced = MenuLaunch(launches, launches.traced, menu.backEnd);
    menu.pacing = MeasurePacing(x, traced, watch.scene, launches.traceFile, options.seconds);
    menu.drawnWith = DrawnWith(traced.log);
  }
  if (options.Wants("panel")) {
    Progress("click to panel", menu.backEnd);
    menu.panel = ClickToPanel(x, program, watch.scene, watch.targets, options.clicks);
    ListSamples(options, "click to panel (ms)", menu.panel);
  }
  if (options.Wants("game")) {
    Progress("click to game", menu.backEnd);
    menu.game = ClickToGame(x, program, watch.scene, watch.targets, watch.launchButton,
                            launches.probeFile, options.launches);
    ListSamples(options, "click to game (ms)", menu.game);
  }
}

// Every figure group the options ask for, in a fixed order: the references'
// own figures once, then each back end's.
void MeasureFigures(const Options& options, const Xvfb& x, const Launches& launches,
                    const Watch& watch, Figures& figures) {
  if (options.Wants("ttff")) MeasureTimeToFirstFrame(options, x, launches, watch.scene, figures);
  if (options.Wants("load")) {
    figures.loadAsked = true;
    Progress("CPU and memory: reference");
    figures.referenceLoad = MeasureLoad(x, launches.reference, watch.scene, options.seconds);
    Progress("CPU: presenting reference");
    figures.presentingLoad = MeasureLoad(x, launches.presenting, watch.scene, options.seconds);
  }
  if (options.Wants("pacing")) {
    figures.pacingAsked = true;
    Progress("frame pacing: presenting reference");
    figures.referencePacing = MeasurePacing(x, launches.presenting, watch.scene,
                                            launches.referenceTraceFile, options.seconds);
  }
  if (options.Wants("panel")) figures.panelClicks = options.clicks;
  if (options.Wants("game")) figures.gameRuns = options.launches;
  for (MenuFigures& menu : figures.menus) MeasureMenu(options, x, launches, watch, menu);
}

// The Windows builds, when named, on the same Xvfb after the Linux figures.
void MeasureWindows(const Options& options, const Xvfb& x, const Scene& scene,
                    const ScaledDesktop& scaled, const fs::path& work, Figures& figures) {
  const auto dist = options.paths.find("--windows-dist");
  const auto reference = options.paths.find("--windows-reference");
  if (dist == options.paths.end() || reference == options.paths.end() || !options.Wants("windows"))
    return;
  figures.windowsAsked = true;
  figures.windows = MeasureWindowsFigures({dist->second, reference->second}, x, scene,
                                          options.Wants("scale") ? &scaled : nullptr, work,
                                          WindowsBackEnds(), options.runs, options.seconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  // Each back end is the environment the bench gives the menu: a setting
  // inherited from the shell would turn the default into another one.
  unsetenv("SDL_RENDER_DRIVER");
  support::ScratchDir temp("pocket-bench-");
  if (options.keep) {
    temp.Keep();
    std::fprintf(stderr, "[bench] work folder kept: %s\n", temp.path().c_str());
  }
  const fs::path program = temp.path() / "program";
  if (temp.path().empty() || !StageProgram(options, program)) {
    std::fprintf(stderr, "bench-driver: cannot stage the program folder in %s\n", temp.path().c_str());
    return 1;
  }
  Xvfb x(temp.path() / "xvfb.log");
  if (!x.ok()) {
    std::fprintf(stderr, "bench-driver: Xvfb did not start\n");
    return 1;
  }
  const Point origin{(x.width() - kWindowWidth) / 2, (x.height() - kWindowHeight) / 2};
  Watch watch;
  if (!MakeWatch(program, origin, watch)) {
    std::fprintf(stderr, "bench-driver: the menu's art does not give enough points to watch\n");
    return 1;
  }
  Figures figures;
  for (const BackEnd& backEnd : LinuxBackEnds()) {
    figures.menus.emplace_back();
    figures.menus.back().backEnd = backEnd;
  }
  figures.display = x.name();
  // The desktop scales on a screen of their own, with their own scenes.
  std::optional<Xvfb> big;
  ScaledDesktop scaled;
  if (options.Wants("scale")) {
    big.emplace(temp.path() / "xvfb-scales.log", kScaleScreen);
    if (!big->ok()) {
      std::fprintf(stderr, "bench-driver: the Xvfb for the desktop scales did not start\n");
      return 1;
    }
    scaled.x = &*big;
    for (const DesktopScale& scale : DesktopScales()) {
      scaled.scenes.emplace_back();
      if (!MakeScaledScene(program / "menu", scale, kScaleScreen, scaled.scenes.back())) {
        std::fprintf(stderr, "bench-driver: the menu's art gives too few points to watch at %s %%\n",
                     scale.name.c_str());
        return 1;
      }
    }
    figures.scaleScreen = std::to_string(kScaleScreen.width) + "x" +
                          std::to_string(kScaleScreen.height) + "x" +
                          std::to_string(kScaleScreen.depth);
  }
  figures.loadBefore = LoadAverage();
  const Launches launches = MakeLaunches(temp.path(), program, x.name());
  MeasureFigures(options, x, launches, watch, figures);
  if (big) MeasureScales(options, *big, launches, scaled.scenes, figures);
  MeasureWindows(options, x, watch.scene, scaled, temp.path(), figures);
  figures.loadAfter = LoadAverage();
  return PrintReport(figures) ? 0 : 1;
}
