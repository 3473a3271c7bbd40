// The targets come from what each back end costs: drawing on the CPU straight
// into the window's surface loads no GL driver and shows only what changed,
// so it must start sooner, take less memory and far less CPU with a moving
// pointer than the GL reference; a GPU back end does what the reference does
// plus the menu, so it may cost a little more at start and in memory.
#include "back_ends.h"

namespace bench {

std::vector<BackEnd> LinuxBackEnds() {
  return {
      {"software", "the default under Xvfb: the server offers no direct rendering", {},
       {.firstFrame = 0.6, .idleCpu = 1.3, .movingCpu = 0.3, .peakMemory = 0.5}},
      {"opengl", "SDL_RENDER_DRIVER=opengl: the whole scene drawn, presented per changed frame",
       {"SDL_RENDER_DRIVER=opengl"},
       {.firstFrame = 1.10, .idleCpu = 1.3, .movingCpu = NAN, .peakMemory = 1.10}},
  };
}

// Wine's start, some hundreds of milliseconds, is in both times; the rest as
// on Linux.
std::vector<BackEnd> WindowsBackEnds() {
  return {
      {"direct3d", "the default under Wine: its Direct3D 9 turned into OpenGL on llvmpipe", {},
       {.firstFrame = 1.15, .idleCpu = 1.3, .movingCpu = NAN, .peakMemory = 1.10}},
      {"software", "SDL_RENDER_DRIVER=software: straight into the window's GDI surface",
       {"SDL_RENDER_DRIVER=software"},
       {.firstFrame = 0.6, .idleCpu = 1.3, .movingCpu = NAN, .peakMemory = 0.5}},
  };
}

std::vector<DesktopScale> DesktopScales() {
  return {{"100", std::nullopt, 4}, {"150", 144, 6}, {"200", 192, 8}};
}

}  // namespace bench
