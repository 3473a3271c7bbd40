// The presenter every system has: the whole window painted and swapped. The
// back buffer's contents after a swap are unknown, so nothing less than the
// whole window can be shown this way.
#include <SDL.h>

#include "platform/sdl/presenter.h"

namespace platform {
namespace {

class SwapPresenter final : public Presenter {
 public:
  explicit SwapPresenter(SDL_Window* window) : window_(window) {}

  void Show(WindowPainter& painter, const ShowRequest& /*request*/) override {
    painter.PaintWhole();
    SDL_GL_SwapWindow(window_);
  }

 private:
  SDL_Window* window_;
};

}  // namespace

std::unique_ptr<Presenter> MakeSwapPresenter(SDL_Window* window) {
  return std::make_unique<SwapPresenter>(window);
}

}  // namespace platform
