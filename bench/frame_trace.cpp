// Linked only into the bench's traced menu, with the linker told to route
// the menu's calls of SDL's present functions through here (--wrap, in
// bench/CMakeLists.txt): every present first leaves its CLOCK_MONOTONIC
// time, in nanoseconds, as one line of the file that POCKET_FRAME_TRACE
// names. The program proper is linked without it and carries no trace at
// all. It also has the window name the renderer it draws with on standard
// error, so the bench can tell that a run got the back end its environment
// asked for.
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "sdl/test_switches.h"

extern "C" {
void __real_SDL_RenderPresent(SDL_Renderer* renderer);
int __real_SDL_UpdateWindowSurface(SDL_Window* window);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);
}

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

[[maybe_unused]] const bool announced = (platform::Switches().announceRenderer = true);

}  // namespace

extern "C" {

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
  NotePresent();
  __real_SDL_RenderPresent(renderer);
}

int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
  NotePresent();
  return __real_SDL_UpdateWindowSurface(window);
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  NotePresent();
  return __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
}

}  // extern "C"
