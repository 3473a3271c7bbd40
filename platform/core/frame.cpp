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

// Sleeping until the deadline itself, not for a number of milliseconds from
// a clock reading already up to a millisecond old, keeps frames on schedule.
void PaceFrame() {
  if (frameClock.pacer.WaitForNextFrame(NowMs()) > 0) SleepUntilMs(frameClock.pacer.Deadline());
}

// The frame is finished before the wait, so what happens at the deadline is
// only showing it.
void PaceAndPresent() {
  FinishDrawingTarget();
  PaceFrame();
  PresentDrawTarget();
}

}  // namespace platform
