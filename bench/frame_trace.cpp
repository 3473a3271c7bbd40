// Linked only into the bench's traced menu: before main it installs a
// present observer (platform/backend/frame_clock.h), so every present the
// frame clock makes first leaves its CLOCK_MONOTONIC time, in nanoseconds,
// as one line of the file that POCKET_FRAME_TRACE names. The program proper
// is linked without it and carries no trace at all. It also has the window
// name the renderer it draws with on standard error, so the bench can tell
// that a run got the back end its environment asked for.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "backend/frame_clock.h"
#include "sdl/test_switches.h"

namespace {

void NotePresent() {
  // Buffered; ending the program flushes it.
  static FILE* const trace = [] {
    const char* path = getenv("POCKET_FRAME_TRACE");
    return path ? fopen(path, "ae") : nullptr;
  }();
  if (!trace) return;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  fprintf(trace, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
}

[[maybe_unused]] const bool installed = (platform::SetPresentObserver(NotePresent),
                                         platform::Switches().announceRenderer = true, true);

}  // namespace
