// Showing part of a frame on X through GLX_MESA_copy_sub_buffer: only the
// rectangles asked for are painted into the back buffer and copied to the
// window. The back buffer is then never swapped, so it keeps every pixel
// shown. Without the extension (or away from GLX) frames are swapped whole.
#include <SDL.h>
#include <X11/Xlib.h>
#include <epoxy/glx.h>

#include <optional>

#include "platform/sdl/presenter.h"
#include "platform/sdl/x11/x11_window.h"

namespace platform {
namespace {

class SubBufferPresenter final : public Presenter {
 public:
  SubBufferPresenter(SDL_Window* window, const X11Handles& x11) : window_(window), x11_(x11) {}

  void Show(WindowPainter& painter, const ShowRequest& request) override {
    if (request.windowResized) {
      ShowResized(painter);
      return;
    }
    if (request.Whole()) {
      painter.PaintWhole();
    } else {
      painter.PaintParts(request.rects);
    }
    // GLX counts rows from the window's bottom.
    for (const PixelRect& rect : request.rects) {
      glXCopySubBufferMESA(x11_.display, x11_.window, rect.x0, request.windowHeight - rect.y1,
                           rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
  }

 private:
  // The driver learns of a new window size at a swap only, and a partial
  // copy beyond the size it knows is refused: the whole window is shown by
  // swapping, twice, the second time at the size the driver now knows.
  void ShowResized(WindowPainter& painter) {
    for (int swap = 0; swap < 2; ++swap) {
      painter.PaintWhole();
      SDL_GL_SwapWindow(window_);
    }
  }

  SDL_Window* window_;
  X11Handles x11_;
};

}  // namespace

// Only an X window drawn through GLX can copy part of its back buffer, and
// only where the display's GLX says so; anything else (EGL, Wayland, a
// driver without the extension) swaps whole frames.
std::unique_ptr<Presenter> MakeWindowPresenter(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11 || !glXGetCurrentContext()) return MakeSwapPresenter(window);
  Display* display = x11->display;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer"))
    return MakeSwapPresenter(window);
  return std::make_unique<SubBufferPresenter>(window, *x11);
}

}  // namespace platform
