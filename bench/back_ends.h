// The menu's drawing back ends the bench measures, each given to the menu by
// its environment alone (SDL's own SDL_RENDER_DRIVER, or nothing for the
// default), with the targets its figures are held to. Every figure is taken
// by the same code for each; only the environment differs.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Each a largest ratio to the reference's figure; NAN where the figure is
// only reported.
struct BackEndTargets {
  double firstFrame = NAN;
  double idleCpu = NAN;
  double movingCpu = NAN;  // against the reference that presents every pass
  double peakMemory = NAN;
};

struct BackEnd {
  std::string name;              // the report's and the lines' name: "software", "opengl"
  std::string who;               // which machines get it, for the report's heading
  std::vector<std::string> env;  // NAME=value added to the menu's environment
  BackEndTargets targets;
};

// The Linux menu on the bench's Xvfb: the software path first (what the
// server, which offers no direct rendering, gives it), then OpenGL forced.
std::vector<BackEnd> LinuxBackEnds();
// The Windows menu under Wine: direct3d first (its default there), then the
// software path.
std::vector<BackEnd> WindowsBackEnds();

// A desktop scale the first frame and the peak memory are measured at, on a
// screen with room for the window at every one: the density the desktop
// says (Xft.dpi on X, LogPixels under Wine; none: not said, 1x) and the
// window it must give, 800 x 600 times quarters / 4.
struct DesktopScale {
  std::string name;  // the rows' names' suffix and the table's label: "150"
  std::optional<int> dpi;
  int quarters = 4;
  int width() const { return (800 * quarters + 2) / 4; }
  int height() const { return (600 * quarters + 2) / 4; }
};

// 1x, 150 % (the menu's pictures resampled from their twins) and 2x (the
// twins as they are), in that order: the first is what the others are
// compared with.
std::vector<DesktopScale> DesktopScales();

}  // namespace bench
