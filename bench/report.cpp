// The bench's printout: medians, percentiles and ratios in a table, one
// section per back end, a line of ratios per back end, then one line per
// figure for scripts.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace bench {
namespace {

// Also the unit of the click limits in LinuxSection: 2 x 17 = 34 ms to a panel, 800 + 3 x 17 = 851
// ms to a game. The target texts there spell out 34 and 851 by hand, so a change here must be made
// in them too.
constexpr double kFrameMs = 17;         // the longer frame of the 16/17/17 schedule
// PrintNotes repeats this figure as plain text in its click to game line; keep the two the same.
constexpr double kLaunchWaitMs = 800;   // the menu's wait before it starts a game

// Takes a copy, so sorting leaves the caller's runs in their order. An empty list gives NAN, the
// mark for "not measured" that Row and Format look for. An even count averages the middle two: 1,
// 2, 3, 10 gives 2.5.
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
  // With 30 values and p = 95 the rank is ceil(28.5) = 29, so index 28; with 10 values it is
  // ceil(9.5) = 10, the largest value.
  const auto rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(values.size())));
  // A rank of 0 (p = 0) is raised to 1 first, as 0 - 1 would wrap around in an unsigned type.
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// The empty case must be caught here and in Max: min_element would return end(), which must not be
// dereferenced.
double Min(const std::vector<double>& v) { return v.empty() ? NAN : *std::min_element(v.begin(), v.end()); }
double Max(const std::vector<double>& v) { return v.empty() ? NAN : *std::max_element(v.begin(), v.end()); }

// What a row's limit is held against: nothing, the menu's ratio to the reference, or the menu's
// own value from above or from below.
enum class Target { kNone, kRatioAtMost, kAtMost, kAtLeast };

// One figure, as the table, the summary and the script lines all read it. Rows are built by
// position in brace lists, so a member added or moved here shifts the values in RatioRow and
// LinuxSection.
struct Row {
  std::string name;   // the script's name
  std::string label;  // the table's
  std::string unit;
  // Handed to snprintf with a single double, so it must hold exactly one floating-point
  // conversion. The row keeps just the pointer; the callers pass string literals.
  const char* format;  // printf format of one value
  double menu = NAN;
  double reference = NAN;  // NAN when the reference has no such figure
  Target target = Target::kNone;
  // A ratio for kRatioAtMost, otherwise a value in the row's own unit; not looked at for kNone.
  double limit = 0;
  std::string targetText;

  double Ratio() const { return menu / reference; }
  // A missing reference counts against a row only when its target is a ratio. A click row, with no
  // reference at all, is measured as soon as the menu's value is there. PrintReport's result rests
  // on this.
  bool Measured() const { return !std::isnan(menu) && (target != Target::kRatioAtMost || !std::isnan(reference)); }
  // Comparisons with NAN are false, so an unmeasured row would pass for a missed one; Verdict
  // therefore asks Measured() first.
  bool Met() const {
    switch (target) {
      case Target::kRatioAtMost: return Ratio() <= limit;
      case Target::kAtMost: return menu <= limit;
      case Target::kAtLeast: return menu >= limit;
      case Target::kNone: return true;
    }
    return true;
  }
  std::string Verdict() const {
    if (!Measured()) return "NOT MEASURED";
    if (target == Target::kNone) return "-";
    return Met() ? "met" : "MISSED";
  }
};

// A percent sign joins the number ("99.50%"), other units follow a space ("16.7 ms"), and an empty
// unit gives the bare number, as the ratios need.
std::string Format(const char* format, double value, const std::string& unit) {
  if (std::isnan(value)) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return unit.empty() || unit == "%" ? std::string(text) + unit : std::string(text) + " " + unit;
}

// A NAN limit means there is no target: the row is reported without a judgement and `versus` goes
// unused. A limit of 1.1 against "reference" gives the target text "<= 1.10 x reference".
Row RatioRow(const std::string& name, const std::string& label, const std::string& unit,
             const char* format, double menu, double reference, double limit,
             const std::string& versus) {
  if (std::isnan(limit)) return {name, label, unit, format, menu, reference, Target::kNone, 0, "reported"};
  return {name,  label, unit, format, menu, reference, Target::kRatioAtMost, limit,
          Format("<= %.2f", limit, "") + " x " + versus};
}

// VmHWM is in kB, so 51200 becomes 50.0 MiB. peakKb is a long and cannot go through LoadField,
// which takes pointers to double members.
double PeakMib(const std::optional<LoadFigures>& l) {
  return l ? static_cast<double>(l->peakKb) / 1024 : NAN;
}

// The member pointer picks the figure, so the check for a load that was never measured stands in
// one place and yields NAN.
double LoadField(const std::optional<LoadFigures>& l, double LoadFigures::*field) {
  return l ? (*l).*field : NAN;
}

// One back end's rows, under a heading that says who gets it.
struct Section {
  std::string heading;
  std::string shortName;  // the summary's
  // Put before each row's name in PrintLines, so that the same figure of two back ends gets two
  // names. Row names stay bare, which lets PrintSummary find them in any section.
  std::string prefix;  // of its rows' names
  std::vector<Row> rows;
};

// Whether the traced menu drew with the back end it was given; unknown
// (not asked for, or it said nothing) counts as no contradiction.
bool DrewWithItsBackEnd(const MenuFigures& m) {
  return m.drawnWith.empty() || m.drawnWith == m.backEnd.name;
}

// The first frame and the peak memory at each desktop scale: the first
// scale's (1x) on their own, every other beside the same back end's at 1x on
// the same screen. A scale whose window has another size has it in every
// run, so a first frame with fewer than half its runs is not measured; a
// run lost now and then (a start under Wine that showed no frame in time)
// is named on standard error and counted in the note.
void AddScaledRows(const std::vector<ScaledFigures>& scaled, int runs, std::vector<Row>& rows) {
  // front() below needs at least one element.
  if (scaled.empty()) return;
  const auto ttff = [runs](const ScaledFigures& s) {
    // With 5 runs, 3 frames are enough (6 >= 5) and 2 are not (4 < 5).
    return !s.ttff.empty() && 2 * static_cast<int>(s.ttff.size()) >= runs ? Median(s.ttff) : NAN;
  };
  const ScaledFigures& base = scaled.front();
  const std::string versus = " (vs " + base.scale.name + " %)";
  for (const ScaledFigures& s : scaled) {
    // Told apart by address, which works because both names refer into the same vector; a loop
    // over copies would find no base.
    const bool isBase = &s == &base;
    const std::string label = "first frame at " + s.scale.name + " %" +
                              (isBase ? ", median of " + std::to_string(runs) : versus);
    // The NAN limit makes these rows report without a target. A missing 1x figure then costs a
    // scaled row its ratio but not its "measured" state; a missing figure of its own still does.
    rows.push_back(RatioRow("time_to_first_frame_at_" + s.scale.name, label, "ms", "%.1f", ttff(s),
                            isBase ? NAN : ttff(base), NAN, ""));
  }
  // A second loop, so that all first-frame rows stand together ahead of the memory rows.
  for (const ScaledFigures& s : scaled) {
    const bool isBase = &s == &base;
    rows.push_back(RatioRow("peak_memory_at_" + s.scale.name,
                            "peak memory at " + s.scale.name + " %" + (isBase ? "" : versus), "MiB",
                            "%.1f", PeakMib(s.load), isBase ? NAN : PeakMib(base.load), NAN, ""));
  }
}

// Rows are added for the measurements that were asked for. One that was asked for but failed keeps
// its row with NAN and shows as NOT MEASURED, while one not asked for has no row and cannot turn
// PrintReport's result false.
Section LinuxSection(const Figures& f, const MenuFigures& m) {
  const BackEndTargets& t = m.backEnd.targets;
  Section section{"Linux, " + m.backEnd.name + " (" + m.backEnd.who + ")",
                  "Linux " + m.backEnd.name, m.backEnd.name + "_", {}};
  if (!m.drawnWith.empty()) section.heading += "; the traced run drew with " + m.drawnWith;
  std::vector<Row>& rows = section.rows;
  if (f.runs > 0) {
    rows.push_back(RatioRow("time_to_first_frame", "time to first frame, median of " + std::to_string(f.runs),
                            "ms", "%.1f", Median(m.ttff), Median(f.ttffReference), t.firstFrame,
                            "reference"));
  }
  if (f.loadAsked) {
    // The names time_to_first_frame, idle_cpu, moving_cpu and peak_memory are looked up by
    // PrintSummary; rename them in both places.
    rows.push_back(RatioRow("idle_cpu", "idle CPU, pointer still", "cpu_s/s", "%.4f",
                            LoadField(m.load, &LoadFigures::idleCpu),
                            LoadField(f.referenceLoad, &LoadFigures::idleCpu), t.idleCpu, "reference"));
    // Held against the reference that presents every pass, since the idle one draws nothing after
    // its first frame and would make no fair match for a moving pointer.
    rows.push_back(RatioRow("moving_cpu", "CPU, pointer moving (vs presenting ref)", "cpu_s/s", "%.4f",
                            LoadField(m.load, &LoadFigures::movingCpu),
                            LoadField(f.presentingLoad, &LoadFigures::movingCpu), t.movingCpu,
                            "presenting ref"));
    // The same menu value as the row above beside the idle reference, without a limit.
    rows.push_back(RatioRow("moving_cpu_vs_idle_reference", "CPU, pointer moving (vs idle ref)",
                            "cpu_s/s", "%.4f", LoadField(m.load, &LoadFigures::movingCpu),
                            LoadField(f.referenceLoad, &LoadFigures::movingCpu), NAN, ""));
    rows.push_back(RatioRow("peak_memory", "peak memory (VmHWM)", "MiB", "%.1f", PeakMib(m.load),
                            PeakMib(f.referenceLoad), t.peakMemory, "reference"));
  }
  if (f.pacingAsked) {
    // The limit applies to the menu's own percentage. The reference's is shown for comparison and
    // does not excuse a miss: 98.5 % is MISSED even if the reference reaches just 98 %.
    rows.push_back({"frame_pacing_within_1ms", "frame pacing, intervals within +-1 ms", "%", "%.2f",
                    m.pacing ? m.pacing->withinPercent : NAN,
                    f.referencePacing ? f.referencePacing->withinPercent : NAN, Target::kAtLeast, 99,
                    ">= 99 %"});
  }
  if (f.panelClicks > 0) {
    rows.push_back({"click_to_panel_median", "click to panel, median", "ms", "%.1f",
                    Median(m.panel), NAN, Target::kNone, 0, "reported"});
    // Clicks whose panel never came are not among the values, so this covers the successful ones;
    // PrintNotes gives their count next to the clicks made.
    rows.push_back({"click_to_panel_p95", "click to panel, p95", "ms", "%.1f",
                    Percentile(m.panel, 95), NAN, Target::kAtMost, 2 * kFrameMs, "<= 34 ms"});
  }
  if (f.gameRuns > 0) {
    rows.push_back({"click_to_game_median", "click to game, median", "ms", "%.1f", Median(m.game),
                    NAN, Target::kAtMost, kLaunchWaitMs + 3 * kFrameMs, "<= 851 ms"});
    rows.push_back({"click_to_game_max", "click to game, max", "ms", "%.1f", Max(m.game), NAN,
                    Target::kNone, 0, "reported"});
  }
  AddScaledRows(m.scaled, f.scaleRuns, rows);
  return section;
}

// The Windows builds under Wine, against the Windows reference.
Section WindowsSection(const WindowsFigures& w, const WindowsMenuFigures& m) {
  const BackEndTargets& t = m.backEnd.targets;
  Section section{"Windows under Wine, " + m.backEnd.name + " (" + m.backEnd.who + ")",
                  "Windows/Wine " + m.backEnd.name, "windows_" + m.backEnd.name + "_", {}};
  // Unlike on Linux, these rows are added without asking which measurements were wanted. There is
  // no moving_cpu row, so that column of the summary shows "-".
  section.rows.push_back(RatioRow("time_to_first_frame",
                                  "time to first frame, median of " + std::to_string(w.runs), "ms",
                                  "%.1f", Median(m.ttff), Median(w.ttffReference), t.firstFrame,
                                  "reference"));
  section.rows.push_back(RatioRow("idle_cpu", "idle CPU, pointer still", "cpu_s/s", "%.4f",
                                  LoadField(m.load, &LoadFigures::idleCpu),
                                  LoadField(w.referenceLoad, &LoadFigures::idleCpu), t.idleCpu,
                                  "reference"));
  section.rows.push_back(RatioRow("peak_memory", "peak memory (VmHWM)", "MiB", "%.1f",
                                  PeakMib(m.load), PeakMib(w.referenceLoad), t.peakMemory,
                                  "reference"));
  // The scaled starts under Wine are counted against the Windows runs, not against
  // Figures::scaleRuns.
  AddScaledRows(m.scaled, w.runs, section.rows);
  return section;
}

std::vector<Section> Sections(const Figures& f) {
  std::vector<Section> sections;
  for (const MenuFigures& menu : f.menus) sections.push_back(LinuxSection(f, menu));
  // Two separate questions: whether Windows figures were wanted, and whether there are any. Wanted
  // but absent must still yield sections, or PrintReport could return true without them.
  if (f.windowsAsked) {
    if (f.windows) {
      for (const WindowsMenuFigures& menu : f.windows->menus)
        sections.push_back(WindowsSection(*f.windows, menu));
    } else {
      // Wine could not be set up: every figure shows as not measured.
      for (const BackEnd& backEnd : WindowsBackEnds())
        sections.push_back(WindowsSection({}, {backEnd, {}, std::nullopt, {}}));
    }
  }
  return sections;
}

std::string RatioText(const Row& row) {
  // With a reference but no menu value the ratio is NAN, and Format turns that into "-" as well.
  return std::isnan(row.reference) ? "-" : Format("%.2f", row.Ratio(), "");
}

void PrintRows(const Section& section) {
  if (section.rows.empty()) return;
  std::printf("%s\n", section.heading.c_str());
  for (const Row& row : section.rows) {
    // The column widths are those of the header line in PrintTable; change them together. The
    // temporary strings behind c_str() live until the printf call is done.
    std::printf("  %-40s %15s %15s %7s  %-24s %s\n", row.label.c_str(),
                Format(row.format, row.menu, row.unit).c_str(),
                Format(row.format, row.reference, row.unit).c_str(), RatioText(row).c_str(),
                row.targetText.c_str(), row.Verdict().c_str());
  }
  std::printf("\n");
}

// The four ratios the back ends are judged by, one line per back end.
void PrintSummary(const std::vector<Section>& sections) {
  // Matched against Row::name, without the section's prefix, and in the order of the titles
  // printed below. A name that matches no row shows "-" and raises no error.
  static constexpr const char* kColumns[] = {"time_to_first_frame", "idle_cpu", "moving_cpu",
                                             "peak_memory"};
  std::printf("%-34s %-20s %-20s %-20s %-20s\n", "ratio to the reference (target)", "first frame",
              "idle CPU", "moving pointer", "peak memory");
  for (const Section& section : sections) {
    if (section.rows.empty()) continue;
    std::printf("%-34s", section.shortName.c_str());
    for (const char* column : kColumns) {
      const auto row = std::find_if(section.rows.begin(), section.rows.end(),
                                    [&](const Row& r) { return r.name == column; });
      std::string cell = "-";
      if (row != section.rows.end()) {
        // A measured cell reads "1.05 (1.10) met": ratio, limit, verdict. Without a ratio target
        // the bracket is left out.
        cell = RatioText(*row);
        if (row->target == Target::kRatioAtMost) cell += Format(" (%.2f)", row->limit, "");
        cell += ' ';
        cell += row->Verdict();
      }
      std::printf(" %-20s", cell.c_str());
    }
    std::printf("\n");
  }
  std::printf("\n");
}

// How many runs at each scale had a window of the scale's size, and their
// spread.
void PrintScaledNote(const std::string& name, const std::vector<ScaledFigures>& scaled, int runs) {
  if (scaled.empty()) return;
  std::printf("    %s, first frame min..max:", name.c_str());
  for (const ScaledFigures& s : scaled) {
    std::printf(" %s %% (%d x %d) %.1f..%.1f ms, %zu of %d runs;", s.scale.name.c_str(),
                s.scale.width(), s.scale.height(), Min(s.ttff), Max(s.ttff), s.ttff.size(), runs);
  }
  std::printf("\n");
}

void PrintNotes(const Figures& f) {
  std::printf("notes:\n");
  if (f.runs > 0) {
    std::printf("  time to first frame, min..max: reference %.1f..%.1f ms (%zu runs)",
                Min(f.ttffReference), Max(f.ttffReference), f.ttffReference.size());
    for (const MenuFigures& m : f.menus)
      std::printf("; %s %.1f..%.1f ms (%zu runs)", m.backEnd.name.c_str(), Min(m.ttff), Max(m.ttff),
                  m.ttff.size());
    std::printf("\n");
  }
  for (const MenuFigures& m : f.menus) {
    // Both loads are dereferenced in this line, so both must be there.
    if (m.load && f.referenceLoad) {
      std::printf("  X server CPU meanwhile (cpu_s/s), %s: idle menu %.4f, reference %.4f; moving menu %.4f, reference %.4f\n",
                  m.backEnd.name.c_str(), m.load->idleServer, f.referenceLoad->idleServer,
                  m.load->movingServer, f.referenceLoad->movingServer);
    }
    if (m.pacing) {
      std::printf("  frame pacing, %s: %d intervals, mean %.3f ms, max %.2f ms, %d late by more than 1 ms\n",
                  m.backEnd.name.c_str(), m.pacing->intervals, m.pacing->meanMs, m.pacing->maxMs,
                  m.pacing->late);
    }
    if (f.panelClicks > 0) {
      std::printf("  click to panel, %s: %zu of %d clicks brought their panel, min %.1f ms, max %.1f ms\n",
                  m.backEnd.name.c_str(), m.panel.size(), f.panelClicks, Min(m.panel), Max(m.panel));
    }
    if (f.gameRuns > 0) {
      std::printf("  click to game, %s: %zu of %d launches started the probe game, min %.1f ms; 800 ms of it is the menu's wait\n",
                  m.backEnd.name.c_str(), m.game.size(), f.gameRuns, Min(m.game));
    }
    // The same test makes PrintReport return false; this line says why.
    if (!DrewWithItsBackEnd(m)) {
      std::printf("  %s: the traced menu drew with %s instead; its figures are not this back end's\n",
                  m.backEnd.name.c_str(), m.drawnWith.c_str());
    }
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
  if (f.windows) {
    std::printf("  Windows/Wine time to first frame, min..max: reference %.1f..%.1f ms",
                Min(f.windows->ttffReference), Max(f.windows->ttffReference));
    for (const WindowsMenuFigures& m : f.windows->menus)
      std::printf("; %s %.1f..%.1f ms", m.backEnd.name.c_str(), Min(m.ttff), Max(m.ttff));
    std::printf("\n");
  }
  if (f.scaleRuns > 0) {
    std::printf("  desktop scales on their own Xvfb %s, no window manager; each run's window "
                "checked for its scale's size\n",
                f.scaleScreen.c_str());
    for (const MenuFigures& m : f.menus)
      PrintScaledNote("Linux " + m.backEnd.name, m.scaled, f.scaleRuns);
    if (f.windows) {
      for (const WindowsMenuFigures& m : f.windows->menus)
        PrintScaledNote("Windows/Wine " + m.backEnd.name, m.scaled, f.windows->runs);
    }
  }
  std::printf("\n");
}

void PrintTable(const Figures& f, const std::vector<Section>& sections) {
  std::printf("\nPocket Pastimes bench: Xvfb %s 1024x768x24, Mesa llvmpipe; load average %.2f before, %.2f after\n\n",
              f.display.c_str(), f.loadBefore, f.loadAfter);
  std::printf("  %-40s %15s %15s %7s  %-24s %s\n", "figure", "menu", "reference", "ratio", "target",
              "result");
  for (const Section& section : sections) PrintRows(section);
  PrintSummary(sections);
  PrintNotes(f);
}

// For scripts: "bench: name value unit", with four decimals whatever the row's table format. A
// menu value of 120 beside a reference of 100 gives three lines, the last one ending in _ratio
// 1.2000.
void PrintLines(const Figures& f, const std::vector<Section>& sections) {
  for (const Section& section : sections) {
    for (const Row& row : section.rows) {
      // An unmeasured figure has no line at all, not even its reference's, so a script has to
      // treat a missing name as not measured.
      if (std::isnan(row.menu)) continue;
      const std::string name = section.prefix + row.name;
      std::printf("bench: %s %.4f %s\n", name.c_str(), row.menu, row.unit.c_str());
      if (std::isnan(row.reference)) continue;
      std::printf("bench: %s_reference %.4f %s\n", name.c_str(), row.reference, row.unit.c_str());
      std::printf("bench: %s_ratio %.4f\n", name.c_str(), row.Ratio());
    }
  }
  for (const MenuFigures& m : f.menus) {
    if (!m.load) continue;
    std::printf("bench: %s_idle_cpu_xserver %.4f cpu_s/s\n", m.backEnd.name.c_str(), m.load->idleServer);
    std::printf("bench: %s_moving_cpu_xserver %.4f cpu_s/s\n", m.backEnd.name.c_str(), m.load->movingServer);
  }
  // The reference is measured once for all back ends, so these names carry no back end's prefix.
  if (f.referenceLoad) {
    std::printf("bench: idle_cpu_xserver_reference %.4f cpu_s/s\n", f.referenceLoad->idleServer);
    std::printf("bench: moving_cpu_xserver_reference %.4f cpu_s/s\n", f.referenceLoad->movingServer);
  }
}

}  // namespace

// Returns whether the report is complete, not whether the targets were met: a MISSED row still
// gives true, while a NOT MEASURED row or a menu that drew with another back end gives false. The
// table and the script lines are printed in either case, from the same sections, so they cannot
// disagree.
bool PrintReport(const Figures& figures) {
  const std::vector<Section> sections = Sections(figures);
  PrintTable(figures, sections);
  PrintLines(figures, sections);
  // Standard output is usually buffered when it goes to a file or pipe; flushing puts the whole
  // report out before the caller goes on.
  std::fflush(stdout);
  const bool drewWithEach = std::all_of(figures.menus.begin(), figures.menus.end(), DrewWithItsBackEnd);
  return drewWithEach && std::all_of(sections.begin(), sections.end(), [](const Section& section) {
           return std::all_of(section.rows.begin(), section.rows.end(),
                              [](const Row& row) { return row.Measured(); });
         });
}

}  // namespace bench
