// The Windows build of the menu, once per back end, against the Windows
// build of the reference, all under Wine on the bench's Xvfb: time to first
// frame, the CPU an idle menu takes and peak memory, the figures that say
// whether the Windows side starts as quickly, paces by sleeping and stays
// small. Wine's own start is in every time.
#pragma once

#include <optional>
#include <vector>

#include "back_ends.h"
#include "measures.h"

namespace bench {

// A back end's first frame and peak memory at one desktop scale, on the
// screen big enough for every scale; the Linux figures (report.h) and the
// Windows ones alike.
struct ScaledFigures {
  DesktopScale scale;
  std::vector<double> ttff;  // ms, one per run whose window had the scale's size
  std::optional<LoadFigures> load;
};

struct WindowsBuild {
  fs::path dist;       // the Windows program folder (pocket-pastimes.exe, menu/, games/)
  fs::path reference;  // bench-reference.exe
};

// One back end's figures of the Windows menu.
struct WindowsMenuFigures {
  BackEnd backEnd;
  std::vector<double> ttff;  // ms, one per run
  std::optional<LoadFigures> load;
  std::vector<ScaledFigures> scaled;  // one per desktop scale, in DesktopScales' order
};

struct WindowsFigures {
  int runs = 0;
  std::vector<double> ttffReference;  // ms, one per run
  std::optional<LoadFigures> referenceLoad;
  std::vector<WindowsMenuFigures> menus;  // in the order of the back ends asked for
};

// The screen the desktop scales are measured on, and the menu's scene there
// at each of DesktopScales().
struct ScaledDesktop {
  const Xvfb* x = nullptr;
  std::vector<Scene> scenes;
};

// Stages the Windows folder under `work`, makes a Wine prefix of its own
// there (removed with `work`), and measures the menu with each back end and
// the reference, with `runs` runs per program (all alternating in one loop)
// and CPU windows of `seconds`; with `scaled`, the first frame and peak
// memory of each back end at each desktop scale too, on that screen, the
// scale set as LogPixels in the prefix before each start. Empty when Wine
// could not be set up.
std::optional<WindowsFigures> MeasureWindowsFigures(const WindowsBuild& build, const Xvfb& x,
                                                    const Scene& scene, const ScaledDesktop* scaled,
                                                    const fs::path& work,
                                                    const std::vector<BackEnd>& backEnds,
                                                    int runs, double seconds);

}  // namespace bench
