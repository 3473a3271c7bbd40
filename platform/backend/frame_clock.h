// The frame clock's backend face: the window restarts the 60 Hz schedule
// when it opens. The program paces through platform/window.h.
#pragma once

namespace platform {

// Restarts the 60 Hz schedule from now: the first deadline is one frame later.
void StartFrameClock();

}  // namespace platform
