// The 60 Hz schedule: each frame waits for its deadline, then the kept
// drawing target shows what changed, if anything did.
#include "platform/window.h"

#include "backend/draw_target.h"
#include "backend/frame_clock.h"
#include "backend/input_feed.h"
#include "rules/pacing.h"
#include "platform/system.h"

namespace platform {
namespace {

struct FrameClock {
  FramePacer pacer;
  void (*presentObserver)() = nullptr;
  void (*edgeHandler)() = nullptr;
  std::uint64_t framesEnded = 0;
};

// Constant-initialised, so a present observer set from another file's static
// initialiser cannot be overwritten by this one.
constinit FrameClock frameClock;

// Sleeping until the deadline itself, not for a number of milliseconds from
// a clock reading already up to a millisecond old, keeps frames on schedule.
void WaitForDeadline() {
  if (frameClock.pacer.WaitForNextFrame(NowMs()) > 0) SleepUntilMs(frameClock.pacer.Deadline());
}

}  // namespace

void StartFrameClock() { frameClock.pacer = FramePacer(NowMs()); }

void SetPresentObserver(void (*observer)()) { frameClock.presentObserver = observer; }

void SetFrameEdgeHandler(void (*handler)()) { frameClock.edgeHandler = handler; }

std::uint64_t FramesEnded() { return frameClock.framesEnded; }

// The frame is finished before the wait, so what happens at the deadline is
// only showing it. A frame that looks like the one on the screen is paced
// and not shown. The window's changes come first, so that the frame just
// drawn is finished at the window's new size; the input state learns where
// the frame showed the pointer before the window can move it.
void PaceAndPresent() {
  ++frameClock.framesEnded;
  OnFrameDrawn();
  if (frameClock.edgeHandler) frameClock.edgeHandler();
  const bool changed = FinishDrawingTarget();
  WaitForDeadline();
  if (!changed) return;
  if (frameClock.presentObserver) frameClock.presentObserver();
  PresentDrawTarget();
}

}  // namespace platform
