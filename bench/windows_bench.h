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

struct WindowsBuild {
  fs::path dist;       // the Windows program folder (pocket-pastimes.exe, menu/, games/)
  fs::path reference;  // bench-reference.exe
};

// One back end's figures of the Windows menu.
struct WindowsMenuFigures {
  BackEnd backEnd;
  std::vector<double> ttff;  // ms, one per run
  std::optional<LoadFigures> load;
};

struct WindowsFigures {
  int runs = 0;
  std::vector<double> ttffReference;  // ms, one per run
  std::optional<LoadFigures> referenceLoad;
  std::vector<WindowsMenuFigures> menus;  // in the order of the back ends asked for
};

// Stages the Windows folder under `work`, makes a Wine prefix of its own
// there (removed with `work`), and measures the menu with each back end and
// the reference, with `runs` runs per program (all alternating in one loop)
// and CPU windows of `seconds`. Empty when Wine could not be set up.
std::optional<WindowsFigures> MeasureWindowsFigures(const WindowsBuild& build, const Xvfb& x,
                                                    const Scene& scene, const fs::path& work,
                                                    const std::vector<BackEnd>& backEnds,
                                                    int runs, double seconds);

}  // namespace bench
