// The bench's printout: a table for people, then one line per figure,
// "bench: NAME VALUE UNIT" and "bench: NAME_ratio VALUE", for scripts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "back_ends.h"
#include "measures.h"
#include "windows_bench.h"

namespace bench {

// One back end's figures of the Linux menu; a group not asked for is
// empty.
struct MenuFigures {
  BackEnd backEnd;
  std::vector<double> ttff;  // ms, one per run
  std::optional<LoadFigures> load;
  std::optional<PacingFigures> pacing;
  // The renderer the traced menu said it drew with, in its pacing run; empty
  // when that run did not say.
  std::string drawnWith;
  std::vector<double> panel;  // ms, one per click that brought its panel
  std::vector<double> game;   // ms, one per launch that started the probe
  std::vector<ScaledFigures> scaled;  // one per desktop scale, in DesktopScales' order
};

// Everything measured in one run of the bench; a figure that could not be
// measured is empty, and a group not asked for has runs, clicks or
// launches 0 or no load figures at all. The references' figures serve
// every back end: they were taken in the same run, alternating with them.
struct Figures {
  std::string display;
  double loadBefore = 0;  // the machine's one-minute load average
  double loadAfter = 0;
  int runs = 0;
  std::vector<double> ttffReference;  // ms, one per run
  bool loadAsked = false;
  std::optional<LoadFigures> referenceLoad;
  std::optional<LoadFigures> presentingLoad;  // the reference that presents every pass
  bool pacingAsked = false;
  std::optional<PacingFigures> referencePacing;  // the presenting reference's own loop
  int panelClicks = 0;
  int gameRuns = 0;
  int scaleRuns = 0;  // runs per back end and scale; 0: the scales not asked for
  std::string scaleScreen;  // "2560x1600x24"
  std::vector<MenuFigures> menus;  // one per back end, in the order measured
  bool windowsAsked = false;
  std::optional<WindowsFigures> windows;  // the Windows builds under Wine
};

// Prints the table and the lines. False when some figure could not be
// measured (the rest are still printed).
bool PrintReport(const Figures& figures);

}  // namespace bench
