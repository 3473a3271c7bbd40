// The bench's printout: a table for people, then one line per figure,
// "bench: NAME VALUE UNIT" and "bench: NAME_ratio VALUE", for scripts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "measures.h"
#include "windows_bench.h"

namespace bench {

// Everything measured in one run of the bench; a figure that could not be
// measured is empty, and a group not asked for has runs, clicks or
// launches 0 or no load figures at all.
struct Figures {
  std::string display;
  double loadBefore = 0;  // the machine's one-minute load average
  double loadAfter = 0;
  int runs = 0;
  std::vector<double> ttffMenu;  // ms, one per run
  std::vector<double> ttffReference;
  bool loadAsked = false;
  std::optional<LoadFigures> menuLoad;
  std::optional<LoadFigures> referenceLoad;
  std::optional<LoadFigures> presentingLoad;  // the reference that presents every pass
  bool pacingAsked = false;
  std::optional<PacingFigures> pacing;
  std::optional<PacingFigures> referencePacing;  // the presenting reference's own loop
  int panelClicks = 0;
  std::vector<double> panel;  // ms, one per click that brought its panel
  int gameRuns = 0;
  std::vector<double> game;  // ms, one per launch that started the probe
  bool windowsAsked = false;
  std::optional<WindowsFigures> windows;  // the Windows builds under Wine
};

// Prints the table and the lines. False when some figure could not be
// measured (the rest are still printed).
bool PrintReport(const Figures& figures);

}  // namespace bench
