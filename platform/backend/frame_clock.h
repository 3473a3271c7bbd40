// The frame clock's backend face: the window restarts the 60 Hz schedule
// when it opens and applies its own changes at each frame's end, and a tool
// may watch each present. The program paces through platform/window.h.
#pragma once

#include <cstdint>

namespace platform {

// Restarts the 60 Hz schedule from now: the first deadline is one frame later.
void StartFrameClock();

// Called at each frame's deadline, just before the frame is presented; null
// (the default) calls nothing. The frame pacing benchmark's build of the menu
// sets it before main to note when each present happens.
void SetPresentObserver(void (*observer)());

// Called at each frame's end, before the frame is finished and shown: the
// one place where the window may change what frames are drawn into. Null
// (the default, and after the window closes) calls nothing.
void SetFrameEdgeHandler(void (*handler)());

// How many frames have come to their end since the program started.
std::uint64_t FramesEnded();

}  // namespace platform
