// SDL's window surface in another layout than the frame's (window_pixels.h).
#include "sdl/window_pixels.h"

#include <algorithm>
#include <cstdint>

#include "rules/pixel_layout.h"

namespace platform {
namespace {

// Converts each changed rectangle into SDL's surface, then has SDL show them. Neither pointer is
// owned, so this object must not be used once the window or its surface is gone.
class SurfacePixels final : public WindowPixels {
 public:
  SurfacePixels(SDL_Window* window, SDL_Surface* surface, const PixelLayout& layout)
      : window_(window), surface_(surface), converter_(layout) {}

  bool Show(const SDL_Surface& frame, std::span<const SDL_Rect> rects) override {
    for (const SDL_Rect& rect : rects) {
      SDL_Rect inside{};
      // Clipping to the smaller of both sizes keeps reads and writes in bounds: with 640 columns
      // shared, a rectangle at x 600, 100 wide, is cut to 40.
      const SDL_Rect whole{0, 0, std::min(frame.w, surface_->w), std::min(frame.h, surface_->h)};
      if (!SDL_IntersectRect(&rect, &whole, &inside)) continue;
      // Offsets are in bytes: x 10 lies 40 bytes into a frame row, but 20 into a 16-bit surface's.
      const auto* from = static_cast<const std::uint8_t*>(frame.pixels) +
                         inside.y * frame.pitch + inside.x * 4;
      auto* to = static_cast<std::uint8_t*>(surface_->pixels) + inside.y * surface_->pitch +
                 inside.x * surface_->format->BytesPerPixel;
      converter_.Convert(from, frame.pitch, to, surface_->pitch, inside.w, inside.h);
    }
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) ==
           0;
  }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_;  // SDL's, freed with the window
  PixelConverter converter_;
};

}  // namespace

// Both hold red, green and blue in the same bits; only the top byte differs, unused or alpha.
bool DrawsStraightInto(Uint32 format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

std::unique_ptr<WindowPixels> SurfaceWindowPixels(SDL_Window* window, SDL_Surface* surface,
                                                  std::string& why) {
  const SDL_PixelFormat& format = *surface->format;
  // For RGB565 this gives masks 0xF800, 0x07E0, 0x001F and 0, with 2 bytes a pixel.
  const PixelLayout layout{format.Rmask, format.Gmask, format.Bmask, format.Amask,
                           format.BytesPerPixel};
  if (!CanWrite(layout)) {
    why = std::string("the window's pixels have no channels to convert into (") +
          SDL_GetPixelFormatName(format.format) + ")";
    return nullptr;
  }
  return std::make_unique<SurfacePixels>(window, surface, layout);
}

}  // namespace platform
