// Asks SDL for the same error box the menu shows on a failed start, on the
// display in DISPLAY, both with a parent window (as the menu has once its
// window is open) and without one (when SDL also tries zenity). Prints what
// each attempt gave. Exits 0 when neither could show a box; a box that does
// show waits for a click, so a caller that sees this hang has its answer too.
#include <SDL.h>

#include <cstdio>

namespace {

bool BoxShown(SDL_Window* parent, const char* label) {
  const int result = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "box_probe", label, parent);
  std::printf("%s: %s\n", label, result == 0 ? "shown" : SDL_GetError());
  return result == 0;
}

}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "box_probe: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("box_probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    std::fprintf(stderr, "box_probe: %s\n", SDL_GetError());
    return 2;
  }
  const bool shownWithWindow = BoxShown(window, "with a parent window");
  const bool shownAlone = BoxShown(nullptr, "without a window");
  SDL_DestroyWindow(window);
  SDL_Quit();
  return shownWithWindow || shownAlone ? 1 : 0;
}
