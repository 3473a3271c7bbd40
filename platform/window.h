// The program's window and its frames. OpenWindow brings up SDL, the OpenGL
// context and the offscreen drawing target, and makes that target current for
// drawing; PaceAndPresent holds the 60 Hz schedule and shows each frame.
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

// Restarts the 60 Hz schedule from now; OpenWindow calls it.
void StartFrameClock();

// Sleeps until the frame's deadline (not at all when it has passed) and
// presents the drawing target, which keeps the frame.
void PaceAndPresent();

// Sleeps until the frame's deadline without presenting: for a frame that is
// already on the screen.
void PaceFrame();

}  // namespace platform
