// Switches that only a test build of the menu turns on, from an object linked
// into it that runs before main (tests/e2e/tools/test_switches.cpp). The
// shipped program never sets them and reads no environment for them.
#pragma once

namespace platform {

struct TestSwitches {
  // Every frame drawn and presented whole: the reference the frames drawn
  // in part must match pixel for pixel. Read when the window opens.
  bool fullRedraw = false;
  // The renderer the window draws with, written to standard error when it
  // starts drawing, so a test can tell which back end its run got.
  bool announceRenderer = false;
  // The texture of this number (1 for the first one made since the program
  // started, whichever renderer makes it) cannot be made, as a driver out of
  // memory would refuse it: the renderer drawing then gives way to the next.
  // 0: every texture is made.
  int refuseTexture = 0;
  // On a GPU back end, after every presented frame of this number the back
  // buffer comes back filled with magenta and the renderer says its targets
  // were reset, as Direct3D 9 hands its buffers back after each reset of its
  // device. 0: never.
  int loseFrameEvery = 0;
  // Windows: at the first message the window gets after its first frame
  // ended, it is told that the system gave it this density, as the system
  // tells a window dragged onto a monitor of that scale (WM_GETDPISCALEDSIZE
  // with its rectangle scaled linearly, then WM_DPICHANGED with the size
  // answered, from where the window lies). Wine tells no window of another
  // density. 0: never.
  int densityChangeTo = 0;
};

// The one set of switches, all off until a test build sets them. Safe to
// use from static initialisers.
inline TestSwitches& Switches() {
  static TestSwitches switches;
  return switches;
}

}  // namespace platform
