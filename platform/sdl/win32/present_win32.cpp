// Presenting on Windows: WGL has no partial copy of the back buffer, so a
// changed frame is painted whole and swapped (an unchanged one is not
// presented at all, which the frame clock decides).
#include "platform/sdl/presenter.h"

namespace platform {

std::unique_ptr<Presenter> MakeWindowPresenter(SDL_Window* window) {
  return MakeSwapPresenter(window);
}

}  // namespace platform
