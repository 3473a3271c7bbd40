// Which of SDL's renderers draws the window: the first in the order of
// renderer_choice.h that makes its frame, and the next one when the one
// drawing fails. Nothing here draws; the window owns what it makes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "rules/screen_scale.h"
#include "sdl/renderer_choice.h"
#include "sdl/sdl_draw_target.h"

struct SDL_Window;

namespace platform {

// The renderers tried and to come, for one window.
struct RendererStart {
  RendererOrderSoFar order;
  std::size_t at = 0;  // the one drawing, or the next to try
  std::string tried;   // each one that could not draw, and why
};

// A fresh start, its first renderer known: SDL's setting SDL_RENDER_DRIVER
// when a user gave it, else the first of the system's order (the probe of
// gpu_probe.h asked now).
RendererStart NewRendererStart(SDL_Window* window);

// Makes the renderer at start.at, or the next that can draw, drawing into
// `frame`. Null when none can (start.tried then names each).
std::unique_ptr<SdlDrawTarget> StartRenderer(SDL_Window* window, RendererStart& start,
                                             int areaWidth, int areaHeight,
                                             const FrameGeometry& frame);

}  // namespace platform
