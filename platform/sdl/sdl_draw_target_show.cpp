// The draw target's side toward the window: how a finished frame is shown,
// and how the frame follows the window's size. Drawing into the frame is
// sdl_draw_target.cpp's.
//  - GPU path: the frame was drawn whole into the back buffer (cleared black
//    first, for the bars); it is presented. No back end keeps the back
//    buffer between presents, so a frame is shown whole or not at all.
//  - Software path: the frame already lies in the window's surface, so only
//    the rectangles that changed are handed to the window system (on a
//    screen of another depth, converted into the window's pixels first).
#include <SDL.h>

#include <vector>

#include "sdl/desktop.h"
#include "sdl/sdl_draw_target.h"
#include "sdl/test_switches.h"

namespace platform {

// The rectangles of the window to show: a present of the whole drawing area
// shows the whole window, bars and all; a part shows the frame pixels its
// drawing-area pixels touch, at the frame's place.
std::vector<SDL_Rect> SdlDrawTarget::WindowRectsOf(std::span<const PixelRect> rects) const {
  const PixelRect area{0, 0, width_, height_};
  if (rects.size() == 1 && rects.front() == area)
    return {SDL_Rect{0, 0, frame_.windowWidth, frame_.windowHeight}};
  std::vector<SDL_Rect> shown;
  shown.reserve(rects.size());
  for (const PixelRect& rect : rects) {
    const PixelRect pixels = FramePixelsOf(rect, frame_, width_, height_);
    shown.push_back({frame_.x + pixels.x0, frame_.y + pixels.y0, pixels.x1 - pixels.x0,
                     pixels.y1 - pixels.y0});
  }
  return shown;
}

// Reading a pixel back waits for the GPU's queue up to the present, so
// whatever the present set up in the window system has been done when this
// returns. The back buffer counts as undefined after a present: the pixel's
// value does not matter.
void SdlDrawTarget::PresentBlackAndWait() {
  if (Software() || broken_) return;
  if (!ClearWindow()) return Fail("clearing the window");
  SDL_RenderPresent(renderer_.get());
  const SDL_Rect one{0, 0, 1, 1};
  Uint32 pixel = 0;
  SDL_RenderReadPixels(renderer_.get(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
}

void SdlDrawTarget::LoseFrameIfTestAsks() {
  const int every = Switches().loseFrameEvery;
  if (every <= 0 || ++presents_ % every != 0) return;
  SDL_SetRenderDrawColor(renderer_.get(), 255, 0, 255, 255);
  SDL_RenderClear(renderer_.get());
  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&reset);
}

void SdlDrawTarget::ShowSoftware(std::span<const SDL_Rect> rects) {
  bool shown = true;
  if (windowPixels_) {
    shown = windowPixels_->Show(*surface_, rects);
  } else if (rects.size() == 1 && rects.front().w == surface_->w &&
             rects.front().h == surface_->h) {
    shown = SDL_UpdateWindowSurface(window_) == 0;
  } else {
    shown = SDL_UpdateWindowSurfaceRects(window_, rects.data(),
                                         static_cast<int>(rects.size())) == 0;
  }
  if (!shown) surfaceLost_ = true;
  ShowWindowSurfaceNow(window_);
}

void SdlDrawTarget::Present() {
  const PixelRect whole{0, 0, width_, height_};
  PresentRects({&whole, 1});
}

// A broken back end shows nothing: its frame may be half drawn.
void SdlDrawTarget::PresentRects(std::span<const PixelRect> rects) {
  if (!FinishDrawing()) return;
  if (Software()) {
    ShowSoftware(WindowRectsOf(rects));
  } else {
    StartDrawing();
    SDL_RenderPresent(renderer_.get());
    started_ = false;
    LoseFrameIfTestAsks();
  }
  ClipTo({0, 0, width_, height_});
  // Nothing queued can name a texture now.
  textures_->SweepOrphans();
}

// The software path's surface is the window's: at a new window size SDL
// makes a new one, and the renderer drawing into the old one goes with it.
bool SdlDrawTarget::SetFrame(const FrameGeometry& frame) {
  if (frame == frame_) return true;
  SDL_RenderFlush(renderer_.get());
  const bool windowResized =
      frame.windowWidth != frame_.windowWidth || frame.windowHeight != frame_.windowHeight;
  frame_ = frame;
  if (Software() && windowResized) return Remake();
  if (!ClearWindow()) {
    Fail("the frame at the window's new size");
    return false;
  }
  return true;
}

bool SdlDrawTarget::Remake() {
  surfaceLost_ = false;
  if (Software()) {
    textures_.reset();
    renderer_.reset();
    if (!MakeRenderer()) {
      Fail("a renderer for the window's new surface");
      return false;
    }
  }
  if (!ClearWindow()) {
    Fail("the frame at the window's new size");
    return false;
  }
  return true;
}

}  // namespace platform
