// Runs the Windows builds under Wine: a prefix made for this run, its
// server kept up between the programs (so no start pays for it), every
// program started as `wine <exe>`, which keeps the process the bench
// started: its /proc figures are the Windows program's.
#include "windows_bench.h"

#include <cstdio>
#include <string>

namespace bench {
namespace {

constexpr int kPrefixTimeoutMs = 180000;  // wineboot on a busy machine

struct Wine {
  std::vector<std::string> env;
  fs::path log;

  // Runs a Wine tool to its end; false when it failed or hung.
  bool Run(const std::vector<std::string>& argv) const {
    Child child(argv, env, log);
    return child.started() && child.WaitForExit(kPrefixTimeoutMs);
  }
  Launch Start(const std::vector<std::string>& argv, const fs::path& programLog) const {
    std::vector<std::string> wine{"wine"};
    wine.insert(wine.end(), argv.begin(), argv.end());
    return {wine, env, programLog};
  }
};

// Stops the prefix's server, which -p keeps up, however the run ends.
struct KeptServer {
  const Wine& wine;
  ~KeptServer() { wine.Run({"wineserver", "-k"}); }
};

// Drive Z: is the host's root in every Wine prefix.
std::string WindowsPath(const fs::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

bool StageWindowsProgram(const WindowsBuild& build, const fs::path& program) {
  std::error_code error;
  fs::copy(build.dist, program, fs::copy_options::recursive, error);
  if (!error) fs::copy_file(build.reference, program / "bench-reference.exe", error);
  return !error;
}

void Progress(const char* what) {
  std::fprintf(stderr, "[bench] Windows under Wine: %s\n", what);
  std::fflush(stderr);
}

// The desktop's density as Windows keeps it, the user's LogPixels (none:
// the default, 96), set in the prefix through its kept server, which every
// later start reads.
bool SetLogPixels(const Wine& wine, std::optional<int> dpi) {
  const std::string key = "HKCU\\Control Panel\\Desktop";
  if (!dpi) return wine.Run({"wine", "reg", "delete", key, "/v", "LogPixels", "/f"});
  return wine.Run({"wine", "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                   std::to_string(*dpi), "/f"});
}

// First frame and peak memory of each back end at each desktop scale, on the
// scales' screen: all alternating in one loop, then a load run each. The
// prefix's server is started again on that screen first: the programs of one
// server show their windows on the display its first program (Wine's
// desktop process) opened, whatever DISPLAY a later one is given.
bool MeasureScales(const Wine& smallScreen, const fs::path& program, const ScaledDesktop& scaled,
                   const fs::path& work, int runs, double seconds, WindowsFigures& figures) {
  Wine wine = smallScreen;
  wine.env.push_back("DISPLAY=" + scaled.x->name());
  if (!wine.Run({"wineserver", "-k"}) || !wine.Run({"wineserver", "-p"})) return false;
  const std::vector<DesktopScale> scales = DesktopScales();
  std::vector<Launch> launches;
  std::vector<Scene> scenes;
  for (const WindowsMenuFigures& menu : figures.menus) {
    for (std::size_t i = 0; i < scales.size(); ++i) {
      Launch launch = WithEnv(wine.Start({WindowsPath(program / "pocket-pastimes.exe")},
                                         work / ("menu-windows-" + menu.backEnd.name + "-at-" +
                                                 scales[i].name + ".log")),
                              menu.backEnd.env);
      launch.prepare = [&wine, dpi = scales[i].dpi] { return SetLogPixels(wine, dpi); };
      launches.push_back(std::move(launch));
      scenes.push_back(scaled.scenes[i]);
    }
  }
  Progress("time to first frame at each desktop scale");
  std::vector<std::vector<double>> times =
      AlternateTimeToFirstFrame(*scaled.x, launches, scenes, runs);
  std::size_t at = 0;
  for (WindowsMenuFigures& menu : figures.menus) {
    for (const DesktopScale& scale : scales) {
      Progress(("peak memory at " + scale.name + " %, " + menu.backEnd.name).c_str());
      menu.scaled.push_back(
          {scale, std::move(times[at]), MeasureLoad(*scaled.x, launches[at], scenes[at], seconds)});
      ++at;
    }
  }
  SetLogPixels(wine, std::nullopt);
  return true;
}

}  // namespace

std::optional<WindowsFigures> MeasureWindowsFigures(const WindowsBuild& build, const Xvfb& x,
                                                    const Scene& scene, const ScaledDesktop* scaled,
                                                    const fs::path& work,
                                                    const std::vector<BackEnd>& backEnds,
                                                    int runs, double seconds) {
  const fs::path program = work / "program-windows";
  if (!StageWindowsProgram(build, program)) return std::nullopt;
  const Wine wine{{"DISPLAY=" + x.name(), "WINEPREFIX=" + (work / "wineprefix").string(),
                   "WINEDEBUG=-all", "LC_ALL=C.UTF-8"},
                  work / "wine.log"};
  Progress("making a Wine prefix");
  if (!wine.Run({"wineboot", "-i"}) || !wine.Run({"wineserver", "-p"})) return std::nullopt;
  const KeptServer server{wine};
  const Launch reference = wine.Start(
      {WindowsPath(program / "bench-reference.exe"), WindowsPath(program / "menu/splash1.png")},
      work / "reference-windows.log");
  // The reference last: the launches' order is the figures' order.
  std::vector<Launch> launches;
  for (const BackEnd& backEnd : backEnds) {
    launches.push_back(WithEnv(wine.Start({WindowsPath(program / "pocket-pastimes.exe")},
                                          work / ("menu-windows-" + backEnd.name + ".log")),
                               backEnd.env));
  }
  launches.push_back(reference);
  WindowsFigures figures;
  Progress("time to first frame");
  std::vector<std::vector<double>> times = AlternateTimeToFirstFrame(x, launches, scene, runs);
  figures.runs = runs;
  figures.ttffReference = std::move(times.back());
  Progress("CPU and memory: reference");
  figures.referenceLoad = MeasureLoad(x, reference, scene, seconds);
  for (std::size_t i = 0; i < backEnds.size(); ++i) {
    Progress(("CPU and memory: menu, " + backEnds[i].name).c_str());
    figures.menus.push_back(
        {backEnds[i], std::move(times[i]), MeasureLoad(x, launches[i], scene, seconds), {}});
  }
  if (scaled && !MeasureScales(wine, program, *scaled, work, runs, seconds, figures))
    Progress("the prefix's server could not be started again on the scales' screen");
  return figures;
}

}  // namespace bench
