// Linked into a test build of the menu (never the shipped one): turns on the
// platform's test switches from the environment before main runs.
//   POCKET_FULL_REDRAW=1  every frame drawn and presented whole
//   POCKET_REFUSE_TEXTURE=N  the Nth texture made cannot be made
//   POCKET_LOSE_FRAME_EVERY=N  a GPU back end's frame is lost after every Nth present
//   POCKET_DENSITY_CHANGE=DPI  (Windows) the window is told its density changed to DPI
// and always has the window name the renderer it draws with on standard error.
#include <cstdlib>
#include <cstring>

#include "sdl/test_switches.h"

namespace {

bool Requested(const char* variable) {
  const char* value = std::getenv(variable);
  return value && std::strcmp(value, "1") == 0;
}

struct ReadSwitches {
  ReadSwitches() {
    platform::Switches().fullRedraw = Requested("POCKET_FULL_REDRAW");
    platform::Switches().announceRenderer = true;
    if (const char* refuse = std::getenv("POCKET_REFUSE_TEXTURE"))
      platform::Switches().refuseTexture = std::atoi(refuse);
    if (const char* every = std::getenv("POCKET_LOSE_FRAME_EVERY"))
      platform::Switches().loseFrameEvery = std::atoi(every);
    if (const char* dpi = std::getenv("POCKET_DENSITY_CHANGE"))
      platform::Switches().densityChangeTo = std::atoi(dpi);
  }
};

const ReadSwitches readSwitches;

}  // namespace
