// The frame clock's backend face: the window restarts the 60 Hz schedule
// when it opens, and the frame's edge (platform/sdl/frame_edge.cpp) counts
// the frames and has the window apply its changes. The program paces
// through platform/window.h.
#pragma once

#include <cstdint>

namespace platform {

// Restarts the 60 Hz schedule from now: the first deadline is one frame later.
void StartFrameClock();

// How many frames have come to their end since the program started.
std::uint64_t FramesEnded();

// Called at each frame's end, before the frame is finished and shown: the
// one place where the window may change what frames are drawn into. The
// window's (platform/sdl/window.cpp), bound at link time; tests link their
// own. Nothing while no window is open.
void ApplyWindowChanges();

}  // namespace platform
