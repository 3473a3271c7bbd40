// The program's window and its frames. OpenWindow brings up the window and
// the drawing target that drawing reaches; each pass of the program ends
// with PaceAndPresent (a new frame) or PaceFrame (the frame on the screen
// stays), which hold the 60 Hz schedule.
#pragma once

#include <string>

namespace platform {

// Taken as the caption when the window opens; later changes do not reach it.
void SetAppTitle(const std::string& title);

// Opens the fixed-size window centred on the desktop (depth 0: windowed; rate
// and flags as the program passes them). Input state starts cleared and the
// frame clock starts. Failure (no display, no OpenGL 3.3) ends the program
// through FailStartup.
void OpenWindow(int width, int height, int depth, int rate, int flags);

// Starts a pass whose frame would look the same as the one on the screen:
// until PaceFrame ends it, drawing reaches nothing, while the drawing state,
// text measures and the overlap test work as ever, so the pass still finds
// what is under the pointer at next to no cost.
void BeginUnchangedFrame();

// Sleeps until the frame's deadline (not at all when it has passed) and
// presents the drawing target, which keeps the frame.
void PaceAndPresent();

// Sleeps until the frame's deadline without presenting, for a frame that is
// already on the screen; drawing reaches the target again afterwards.
void PaceFrame();

}  // namespace platform
