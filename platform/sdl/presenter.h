// How the kept frame reaches the screen: the renderer paints it into the
// window's back buffer when asked, and a presenter chooses what to paint and
// how to show it. Each way of showing is a file of its own (present_swap.cpp
// everywhere, x11/present_glx.cpp where X and GLX are, win32/present_win32.cpp
// on Windows), chosen by CMake; nothing here draws, and no presenter knows
// how the frame was drawn.
#pragma once

#include <memory>
#include <span>

#include "platform/backend/draw_target.h"

struct SDL_Window;

namespace platform {

// What the renderer paints into the window's back buffer for a presenter.
class WindowPainter {
 public:
  // The frame at its place and, around a frame smaller than the window,
  // black bars.
  virtual void PaintWhole() = 0;
  // The frame's pixels within each rectangle (window pixels, top row first),
  // nothing else.
  virtual void PaintParts(std::span<const PixelRect> rects) = 0;

 protected:
  ~WindowPainter() = default;
};

// One present: what of the window to show, at the window's size now.
struct ShowRequest {
  std::span<const PixelRect> rects;  // window pixels, top row first
  int windowWidth = 0;
  int windowHeight = 0;
  bool windowResized = false;  // since the last present

  // A single rectangle covering the window: the window is shown whole.
  bool Whole() const {
    return rects.size() == 1 && rects.front() == PixelRect{0, 0, windowWidth, windowHeight};
  }
};

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Paints through `painter` and shows at least the request's rectangles
  // (the whole window where the system can show nothing less).
  virtual void Show(WindowPainter& painter, const ShowRequest& request) = 0;
};

// Paints the whole window and swaps whatever is asked: works wherever SDL's
// OpenGL does, and keeps nothing of the back buffer between presents.
std::unique_ptr<Presenter> MakeSwapPresenter(SDL_Window* window);

// The cheapest way of showing part of a frame that the window's system
// offers, else MakeSwapPresenter's. Asks the current GL context: call it
// with the window's context current.
std::unique_ptr<Presenter> MakeWindowPresenter(SDL_Window* window);

}  // namespace platform
