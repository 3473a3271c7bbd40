// The frame's edge, where each pass of the program ends: the 60 Hz schedule
// and the present, beside the window whose changes it applies. No SDL here:
// the window's part is reached through ApplyWindowChanges and the scene.
#include "backend/draw_target.h"
#include "backend/frame_clock.h"
#include "backend/input_feed.h"
#include "rules/pacing.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {
namespace {

FramePacer pacer;
std::uint64_t framesEnded = 0;

}  // namespace

void StartFrameClock() { pacer = FramePacer(NowMs()); }

std::uint64_t FramesEnded() { return framesEnded; }

// In order: the input state learns where the frame just drawn showed the
// pointer, before the window can move it; the window's changes, so that the
// frame is finished at the window's new size; the frame finished before the
// wait, so that what happens at the deadline is only showing it; the wait,
// until the deadline itself, not for a number of milliseconds from a clock
// reading already up to a millisecond old; the present. A frame that looks
// like the one on the screen is paced and not shown.
void PaceAndPresent() {
  ++framesEnded;
  OnFrameDrawn();
  ApplyWindowChanges();
  DrawTarget* scene = SceneTarget();
  const bool changed = scene && scene->FinishDrawing();
  if (pacer.WaitForNextFrame(NowMs()) > 0) SleepUntilMs(pacer.Deadline());
  if (changed) scene->Present();
}

}  // namespace platform
