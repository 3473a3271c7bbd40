// The 60 Hz schedule: each frame waits for its deadline, then the kept
// drawing target is shown, unless the pass drew an unchanged frame.
#include "platform/window.h"

#include "platform/backend/draw_target.h"
#include "platform/backend/frame_clock.h"
#include "platform/core/pacing.h"
#include "platform/system.h"

namespace platform {
namespace {

struct FrameClock {
  FramePacer pacer;
  void (*presentObserver)() = nullptr;
};

// Constant-initialised, so a present observer set from another file's static
// initialiser cannot be overwritten by this one.
constinit FrameClock frameClock;

}  // namespace

void StartFrameClock() { frameClock.pacer = FramePacer(NowMs()); }

void SetPresentObserver(void (*observer)()) { frameClock.presentObserver = observer; }

// Every pass ends in PaceFrame, which turns drawing back on, so a pass cannot
// leave drawing off for the next one.
void BeginUnchangedFrame() { SetDrawingEnabled(false); }

// Sleeping until the deadline itself, not for a number of milliseconds from
// a clock reading already up to a millisecond old, keeps frames on schedule.
void PaceFrame() {
  SetDrawingEnabled(true);
  if (frameClock.pacer.WaitForNextFrame(NowMs()) > 0) SleepUntilMs(frameClock.pacer.Deadline());
}

// The frame is finished before the wait, so what happens at the deadline is
// only showing it.
void PaceAndPresent() {
  FinishDrawingTarget();
  PaceFrame();
  if (frameClock.presentObserver) frameClock.presentObserver();
  PresentDrawTarget();
}

}  // namespace platform
