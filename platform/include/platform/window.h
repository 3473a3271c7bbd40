// The program's window and its frames. OpenWindow brings up the window and
// the drawing target that drawing (draw.h) reaches; each pass of the program
// ends with PaceAndPresent, which holds the 60 Hz schedule and shows what the
// pass changed (a pass that changed nothing leaves the screen as it is).
#pragma once

#include <string>

namespace platform {

// The window's caption (UTF-8), taken when the window opens; later changes
// do not reach it. Empty until set.
void SetAppTitle(const std::string& title);
// The PNG file (a path from the current directory) the window's icon is
// read from when the window opens. Empty until set; without one, or when it
// cannot be read, the desktop's default icon shows.
void SetAppIcon(const std::string& path);

// Opens the window once: width x height drawing-area pixels, centred on the
// desktop, not resizable (depth 0 is a window on the desktop, the only kind;
// rate and flags are accepted as the program passes them, the rate being held
// by the frame pacing). The drawing target starts opaque black, input state
// cleared, the frame clock running. No display, or no back end of SDL's
// renderer that can draw, ends the program through FailStartup; a second call is a programmer error.
void OpenWindow(int width, int height, int depth, int rate, int flags);

// Sleeps until the frame's deadline (not at all when it has passed; a late
// frame restarts the schedule rather than catching up) and presents what
// the pass drew, which stays the screen's picture for the next pass to draw
// over. Only a frame that differs from the one on the screen is drawn and
// shown; a frame that looks the same is not presented at all.
void PaceAndPresent();

}  // namespace platform
