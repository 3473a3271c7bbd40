// What the window's layer is to the core in the unit tests, linked in its
// place (window_double.cpp): the event pump every input query runs, the
// changes applied at each frame's edge, and the scene drawing goes into.
// The frame's edge itself is the program's own (platform/sdl/frame_edge.cpp).
#pragma once

#include <functional>

#include "backend/draw_target.h"

namespace testing_platform {

struct WindowDouble {
  std::function<void()> pump;       // run by every input query; none: nothing
  std::function<void()> frameEdge;  // run at each frame's edge; none: nothing
  platform::DrawTarget* scene = nullptr;  // not owned; null drops drawing
};

// The one double; each case sets what it needs and clears it after.
WindowDouble& Window();

}  // namespace testing_platform
