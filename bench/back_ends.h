// The menu's drawing back ends the bench measures, each given to the menu by
// its environment alone (SDL's own SDL_RENDER_DRIVER, or nothing for the
// default), with the targets its figures are held to. Every figure is taken
// by the same code for each; only the environment differs.
#pragma once

#include <cmath>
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

}  // namespace bench
