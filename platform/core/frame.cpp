// The 60 Hz schedule: each frame waits for its deadline, then the kept
// drawing target is shown.
#include "platform/draw.h"
#include "platform/pacing.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {
namespace {

struct FrameClock {
  FramePacer pacer;
};

FrameClock frameClock;

}  // namespace

void StartFrameClock() { frameClock.pacer = FramePacer(NowMs()); }

void PaceFrame() { SleepMs(static_cast<int>(frameClock.pacer.WaitForNextFrame(NowMs()))); }

void PaceAndPresent() {
  PaceFrame();
  PresentDrawTarget();
}

}  // namespace platform
