// Linked only into the bench's traced menu, with the linker told to wrap
// platform::PresentDrawTarget: every present the frame clock makes passes
// through here first and leaves its CLOCK_MONOTONIC time, in nanoseconds, as
// one line of the file that POCKET_FRAME_TRACE names. The program proper is
// linked without it and carries no trace at all.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

extern "C" {

void __real__ZN8platform17PresentDrawTargetEv();

void __wrap__ZN8platform17PresentDrawTargetEv() {
  // Buffered; ending the program flushes it.
  static FILE* const trace = [] {
    const char* path = getenv("POCKET_FRAME_TRACE");
    return path ? fopen(path, "ae") : nullptr;
  }();
  if (trace) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(trace, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  }
  __real__ZN8platform17PresentDrawTargetEv();
}

}  // extern "C"
