// The window's layer as the unit tests stand it in (window_double.h).
#include "window_double.h"

#include "backend/frame_clock.h"
#include "backend/input_feed.h"

namespace testing_platform {

WindowDouble& Window() {
  static WindowDouble window;
  return window;
}

}  // namespace testing_platform

namespace platform {

void PumpEvents() {
  if (const auto& pump = testing_platform::Window().pump) pump();
}

void ApplyWindowChanges() {
  if (const auto& edge = testing_platform::Window().frameEdge) edge();
}

DrawTarget* SceneTarget() { return testing_platform::Window().scene; }

}  // namespace platform
