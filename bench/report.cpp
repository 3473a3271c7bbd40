// The bench's printout: medians, percentiles and ratios in a table, then one
// line per figure for scripts.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace bench {
namespace {

// Both click limits are built from this: 2 x 17 = 34 ms for the panel and 800 + 3 x 17 = 851 ms
// for the game. The target texts in Rows spell the results out as literals, so a change here has
// to be repeated there.
constexpr double kFrameMs = 17;         // the longer frame of the 16/17/17 schedule
// The click-to-game note in PrintTable repeats this 800 as plain text.
constexpr double kLaunchWaitMs = 800;   // the menu's wait before it starts a game

// Takes a copy, so sorting leaves the caller's run order alone. An even count averages the middle
// two: 16, 17, 18, 21 gives 17.5. No samples gives NAN, which the rows treat as not measured.
double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Nearest rank.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  // With 10 samples and p = 95 the rank is ceil(9.5) = 10, the largest sample. Ranks count from 1,
  // so the next line subtracts 1; its lower bound of 1 keeps p = 0 from wrapping the unsigned
  // index.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// The empty check comes first because min_element would return end(), which must not be
// dereferenced.
double Min(const std::vector<double>& v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }

// Only kRatioAtMost looks at the reference; kAtMost and kAtLeast compare the menu's own value with
// the limit.
enum class Target { kNone, kRatioAtMost, kAtMost, kAtLeast };

// One line of the table. Rows are filled by position in brace lists, so the order of these members
// must match every push_back below. The limit decides the verdict while targetText is only
// printed, so the two have to be changed together.
struct Row {
  std::string name;   // the script's name
  std::string label;  // the table's
  std::string unit;
  const char* format;  // printf format of one value
  double menu = NAN;
  double reference = NAN;  // NAN when the reference has no such figure
  Target target = Target::kNone;
  double limit = 0;
  std::string targetText;

  double Ratio() const { return menu / reference; }
  // A missing reference matters only when the target is a ratio; click to panel has none and still
  // counts as measured.
  bool Measured() const { return !std::isnan(menu) && (target != Target::kRatioAtMost || !std::isnan(reference)); }
  // Meaningful only once Measured() holds: a comparison with NAN is false, so a missing figure
  // would look like a missed target.
  bool Met() const {
    switch (target) {
      case Target::kRatioAtMost: return Ratio() <= limit;
      case Target::kAtMost: return menu <= limit;
      case Target::kAtLeast: return menu >= limit;
      case Target::kNone: return true;
    }
    // Every enumerator returns inside the switch; this covers the path after it, which the
    // language still allows.
    return true;
  }
  // Measured() is asked first, so even a row that is only reported says NOT MEASURED when its menu
  // value is missing.
  std::string Verdict() const {
    if (!Measured()) return "NOT MEASURED";
    if (target == Target::kNone) return "-";
    return Met() ? "met" : "MISSED";
  }
};

// The format must take exactly one double. A percent sign is attached directly and other units
// follow a space: 12.34 with "%.1f" and "ms" gives "12.3 ms". Ratios pass an empty unit.
std::string Format(const char* format, double value, const std::string& unit) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return unit.empty() || unit == "%" ? std::string(text) + unit : std::string(text) + " " + unit;
}

// The Windows builds under Wine, against the Windows reference: Wine's
// start is in both times, so the start-up target allows a little more.
void AddWindowsRows(const std::optional<WindowsFigures>& w, std::vector<Row>& rows) {
  const auto idle = [](const std::optional<LoadFigures>& l) { return l ? l->idleCpu : NAN; };
  const auto peakMib = [](const std::optional<LoadFigures>& l) {
    return l ? static_cast<double>(l->peakKb) / 1024 : NAN;
  };
  // When Wine could not be set up, w is empty, but all three rows are still added with NAN values.
  // They then show as NOT MEASURED and make PrintReport return false, instead of vanishing from
  // the table.
  const int runs = w ? w->runs : 0;
  rows.push_back({"windows_time_to_first_frame",
                  "Windows/Wine: time to first frame, median of " + std::to_string(runs), "ms",
                  "%.1f", w ? Median(w->ttffMenu) : NAN, w ? Median(w->ttffReference) : NAN,
                  Target::kRatioAtMost, 1.15, "<= 1.15 x reference"});
  // Two things can be absent here, the whole set of figures or just one program's load; both end
  // as NAN.
  rows.push_back({"windows_idle_cpu", "Windows/Wine: idle CPU, pointer still", "cpu_s/s", "%.4f",
                  idle(w ? w->menuLoad : std::nullopt), idle(w ? w->referenceLoad : std::nullopt),
                  Target::kRatioAtMost, 1.3, "<= 1.3 x reference"});
  rows.push_back({"windows_peak_memory", "Windows/Wine: peak memory (VmHWM)", "MiB", "%.1f",
                  peakMib(w ? w->menuLoad : std::nullopt),
                  peakMib(w ? w->referenceLoad : std::nullopt), Target::kNone, 0, "reported"});
}

// Builds the rows for the groups that were asked for. A group not asked for adds nothing, while
// one that was asked for and failed adds rows holding NAN, and that difference is what
// PrintReport's result rests on.
std::vector<Row> Rows(const Figures& f) {
  // The member pointer lets one helper read either the idle or the moving figure, with NAN for an
  // absent load.
  const auto load = [](const std::optional<LoadFigures>& l, double LoadFigures::*field) {
    return l ? (*l).*field : NAN;
  };
  const auto peakMib = [](const std::optional<LoadFigures>& l) {
    // Kilobytes to MiB: 51200 becomes 50.
    return l ? static_cast<double>(l->peakKb) / 1024 : NAN;
  };
  std::vector<Row> rows;
  if (f.runs > 0) {
    rows.push_back({"time_to_first_frame", "time to first frame, median of " + std::to_string(f.runs),
                    "ms", "%.1f", Median(f.ttffMenu), Median(f.ttffReference),
                    Target::kRatioAtMost, 1.10, "<= 1.10 x reference"});
  }
  if (f.loadAsked) {
    rows.push_back({"idle_cpu", "idle CPU, pointer still", "cpu_s/s", "%.4f",
                    load(f.menuLoad, &LoadFigures::idleCpu),
                    load(f.referenceLoad, &LoadFigures::idleCpu), Target::kRatioAtMost, 1.3,
                    "<= 1.3 x reference"});
    // The same menu figure appears in two rows. The target is set against the reference that also
    // draws every pass; the idle reference presents nothing while the pointer moves, so the next
    // row is only reported.
    rows.push_back({"moving_cpu", "CPU, pointer moving (vs presenting ref)", "cpu_s/s", "%.4f",
                    load(f.menuLoad, &LoadFigures::movingCpu),
                    load(f.presentingLoad, &LoadFigures::movingCpu), Target::kRatioAtMost, 2,
                    "<= 2 x presenting ref"});
    rows.push_back({"moving_cpu_vs_idle_reference", "CPU, pointer moving (vs idle ref)", "cpu_s/s",
                    "%.4f", load(f.menuLoad, &LoadFigures::movingCpu),
                    load(f.referenceLoad, &LoadFigures::movingCpu), Target::kNone, 0, "reported"});
    rows.push_back({"peak_memory", "peak memory (VmHWM)", "MiB", "%.1f", peakMib(f.menuLoad),
                    peakMib(f.referenceLoad), Target::kRatioAtMost, 1.10, "<= 1.10 x reference"});
  }
  if (f.pacingAsked) {
    // The reference's share is printed beside the menu's for comparison, but the 99 % target
    // applies to the menu alone.
    rows.push_back({"frame_pacing_within_1ms", "frame pacing, intervals within +-1 ms", "%", "%.2f",
                    f.pacing ? f.pacing->withinPercent : NAN,
                    f.referencePacing ? f.referencePacing->withinPercent : NAN, Target::kAtLeast, 99,
                    ">= 99 %"});
  }
  if (f.panelClicks > 0) {
    rows.push_back({"click_to_panel_median", "click to panel, median", "ms", "%.1f",
                    Median(f.panel), NAN, Target::kNone, 0, "reported"});
    // Only clicks that brought their panel have a sample, so lost clicks do not raise this figure;
    // the notes give the count. If none did, the list is empty and the row is NOT MEASURED.
    rows.push_back({"click_to_panel_p95", "click to panel, p95", "ms", "%.1f",
                    Percentile(f.panel, 95), NAN, Target::kAtMost, 2 * kFrameMs, "<= 34 ms"});
  }
  if (f.gameRuns > 0) {
    rows.push_back({"click_to_game_median", "click to game, median", "ms", "%.1f", Median(f.game),
                    NAN, Target::kAtMost, kLaunchWaitMs + 3 * kFrameMs, "<= 851 ms"});
    rows.push_back({"click_to_game_max", "click to game, max", "ms", "%.1f", Max(f.game), NAN,
                    Target::kNone, 0, "reported"});
  }
  if (f.windowsAsked) AddWindowsRows(f.windows, rows);
  return rows;
}

void PrintTable(const Figures& f, const std::vector<Row>& rows) {
  std::printf("\nPocket Pastimes bench: Xvfb %s 1024x768x24, Mesa llvmpipe; load average %.2f before, %.2f after\n\n",
              f.display.c_str(), f.loadBefore, f.loadAfter);
  std::printf("%-40s %14s %14s %7s  %-20s %s\n", "figure", "menu", "reference", "ratio", "target",
              "result");
  for (const Row& row : rows) {
    // A missing menu value makes the ratio NAN too, and Format turns that into "-".
    const std::string ratio = std::isnan(row.reference) ? "-" : Format("%.2f", row.Ratio(), "");
    // The temporary strings behind these c_str() calls live until the whole printf call has
    // finished.
    std::printf("%-40s %14s %14s %7s  %-20s %s\n", row.label.c_str(),
                Format(row.format, row.menu, row.unit).c_str(),
                Format(row.format, row.reference, row.unit).c_str(), ratio.c_str(),
                row.targetText.c_str(), row.Verdict().c_str());
  }
  std::printf("\nnotes:\n");
  if (f.runs > 0) {
    std::printf("  time to first frame, min..max: menu %.1f..%.1f ms, reference %.1f..%.1f ms (%zu and %zu runs)\n",
                Min(f.ttffMenu), Max(f.ttffMenu), Min(f.ttffReference), Max(f.ttffReference),
                f.ttffMenu.size(), f.ttffReference.size());
  }
  // One line prints both programs side by side, so it needs both loads.
  if (f.menuLoad && f.referenceLoad) {
    std::printf("  X server CPU meanwhile (cpu_s/s): idle menu %.4f, reference %.4f; moving menu %.4f, reference %.4f\n",
                f.menuLoad->idleServer, f.referenceLoad->idleServer, f.menuLoad->movingServer,
                f.referenceLoad->movingServer);
  }
  if (f.presentingLoad) {
    std::printf("  presenting reference (clear, pointer pixel, present each pass), cpu_s/s: idle %.4f, moving %.4f; X server moving %.4f\n",
                f.presentingLoad->idleCpu, f.presentingLoad->movingCpu, f.presentingLoad->movingServer);
  }
  if (f.referencePacing) {
    std::printf("  frame pacing, presenting reference: %d intervals, mean %.3f ms, max %.2f ms, %d late\n",
                f.referencePacing->intervals, f.referencePacing->meanMs, f.referencePacing->maxMs,
                f.referencePacing->late);
  }
  if (f.pacing) {
    std::printf("  frame pacing: %d intervals, mean %.3f ms, max %.2f ms, %d late by more than 1 ms\n",
                f.pacing->intervals, f.pacing->meanMs, f.pacing->maxMs, f.pacing->late);
  }
  if (f.panelClicks > 0) {
    std::printf("  click to panel: %zu of %d clicks brought their panel, min %.1f ms, max %.1f ms\n",
                f.panel.size(), f.panelClicks, Min(f.panel), Max(f.panel));
  }
  if (f.gameRuns > 0) {
    std::printf("  click to game: %zu of %d launches started the probe game, min %.1f ms; 800 ms of it is the menu's wait\n",
                f.game.size(), f.gameRuns, Min(f.game));
  }
  if (f.windows) {
    std::printf("  Windows/Wine time to first frame, min..max: menu %.1f..%.1f ms, reference %.1f..%.1f ms\n",
                Min(f.windows->ttffMenu), Max(f.windows->ttffMenu), Min(f.windows->ttffReference),
                Max(f.windows->ttffReference));
  }
  std::printf("\n");
}

// Scripts get four decimals whatever the table's format. A row without a menu value is left out
// entirely, and one without a reference gets only its first line. A menu time of 110 against 100
// prints 110.0000, then the _reference line with 100.0000, then a _ratio line with 1.1000 and no
// unit.
void PrintLines(const Figures& f, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    if (std::isnan(row.menu)) continue;
    std::printf("bench: %s %.4f %s\n", row.name.c_str(), row.menu, row.unit.c_str());
    if (std::isnan(row.reference)) continue;
    std::printf("bench: %s_reference %.4f %s\n", row.name.c_str(), row.reference, row.unit.c_str());
    std::printf("bench: %s_ratio %.4f\n", row.name.c_str(), row.Ratio());
  }
  // These server figures are not rows, so their absence does not affect PrintReport's result.
  if (f.menuLoad && f.referenceLoad) {
    std::printf("bench: idle_cpu_xserver %.4f cpu_s/s\n", f.menuLoad->idleServer);
    std::printf("bench: idle_cpu_xserver_reference %.4f cpu_s/s\n", f.referenceLoad->idleServer);
    std::printf("bench: moving_cpu_xserver %.4f cpu_s/s\n", f.menuLoad->movingServer);
    std::printf("bench: moving_cpu_xserver_reference %.4f cpu_s/s\n", f.referenceLoad->movingServer);
  }
}

}  // namespace

bool PrintReport(const Figures& figures) {
  const std::vector<Row> rows = Rows(figures);
  PrintTable(figures, rows);
  PrintLines(figures, rows);
  std::fflush(stdout);
  // Only missing figures make this false; a MISSED target still returns true. With no group asked
  // for there are no rows, and all_of gives true.
  return std::all_of(rows.begin(), rows.end(), [](const Row& row) { return row.Measured(); });
}

}  // namespace bench
