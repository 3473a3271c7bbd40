// The Windows build of the menu against the Windows build of the reference,
// both under Wine on the bench's Xvfb: time to first frame and the CPU an
// idle menu takes, the two figures that say whether the Windows side starts
// as quickly and paces by sleeping. Wine's own start is in both.
#pragma once

#include <optional>
#include <vector>

#include "measures.h"

namespace bench {

struct WindowsBuild {
  fs::path dist;       // the Windows program folder (pocket-pastimes.exe, menu/, games/)
  fs::path reference;  // bench-reference.exe
};

struct WindowsFigures {
  int runs = 0;
  std::vector<double> ttffMenu;  // ms, one per run
  std::vector<double> ttffReference;
  std::optional<LoadFigures> menuLoad;
  std::optional<LoadFigures> referenceLoad;
};

// Stages the Windows folder under `work`, makes a Wine prefix of its own
// there (removed with `work`), and measures with `runs` runs per program and
// CPU windows of `seconds`. Empty when Wine could not be set up.
std::optional<WindowsFigures> MeasureWindowsFigures(const WindowsBuild& build, const Xvfb& x,
                                                    const Scene& scene, const fs::path& work,
                                                    int runs, double seconds);

}  // namespace bench
