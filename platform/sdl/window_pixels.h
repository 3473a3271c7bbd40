// The window's own pixels where the software path cannot draw straight into
// them: SDL's window surface in a layout other than 8 bits a channel (15 and
// 16-bit screens, whose blends SDL would work out at 5 or 6 bits), or, on
// X, an image of the window's visual where SDL makes no surface at all
// (30-bit screens). The frame is drawn at 8 bits a channel beside them and
// the changed parts converted in (core/pixel_layout.h). Where SDL's surface
// is in the frame's own layout (24-bit screens) none of this is used.
#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

namespace platform {

class WindowPixels {
 public:
  virtual ~WindowPixels() = default;
  // Converts these rectangles of `frame` (window pixels, SDL_PIXELFORMAT_RGB888,
  // the window's size when this was made) into the window and shows them.
  // False when the window no longer takes them (its size changed): this
  // must be made again.
  virtual bool Show(const SDL_Surface& frame, std::span<const SDL_Rect> rects) = 0;
};

// Whether the software path draws straight into a window surface of this
// format: SDL's 32-bit RGB888 and ARGB8888.
bool DrawsStraightInto(Uint32 format);

// SDL's window surface `surface` of `window`, when its layout is one the
// converter writes (15 and 16 bits); null, with the reason in `why`,
// otherwise (an 8-bit screen's palette).
std::unique_ptr<WindowPixels> SurfaceWindowPixels(SDL_Window* window, SDL_Surface* surface,
                                                  std::string& why);

// Per system, for a window SDL makes no surface for. X: an image of the
// window's own visual (a 30-bit one) at the window's size on the server,
// given in `width` and `height`, put into the window; null, with the reason
// in `why`, for a visual without channels (an 8-bit palette), when X
// refuses, or for a window that is no X window. Windows: always null, as
// SDL makes a surface for every window there.
std::unique_ptr<WindowPixels> SystemWindowPixels(SDL_Window* window, int& width, int& height,
                                                 std::string& why);

}  // namespace platform
