// On X, a window SDL 2.26 makes no surface for: its visual's layout is none
// SDL has a name for ("Unknown window pixel format": a 30-bit screen's 10
// bits a channel). An image of the window's own visual stands in for SDL's,
// put into the window part by part with Xlib as SDL puts its own, without
// shared memory: the parts a frame changes are small, and a whole frame
// (1.9 MB at 800 x 600) is written a few times a second at most.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/pixel_layout.h"
#include "sdl/window_pixels.h"
#include "sdl/x11_wayland/x11_window.h"

namespace platform {
namespace {

int BitsPerPixelOf(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bits;
}

// The bits of a pixel the visual's depth holds beyond its channels (a
// 32-bit visual's alpha), set so that a compositor takes the window as
// opaque.
std::uint32_t OpaqueMaskOf(const Visual& visual, int depth) {
  const std::uint32_t held = depth >= 32 ? 0xffffffffu : (1u << depth) - 1;
  return held & ~static_cast<std::uint32_t>(visual.red_mask | visual.green_mask | visual.blue_mask);
}

class VisualPixels final : public WindowPixels {
 public:
  VisualPixels(Display* display, ::Window window, XImage* image, std::vector<std::uint8_t> data,
               const PixelLayout& layout)
      : display_(display), window_(window), image_(image), data_(std::move(data)),
        converter_(layout) {
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
  }
  ~VisualPixels() override {
    XFreeGC(display_, gc_);
    image_->data = nullptr;  // data_'s, not Xlib's to free
    XDestroyImage(image_);
  }
  VisualPixels(const VisualPixels&) = delete;
  VisualPixels& operator=(const VisualPixels&) = delete;

  bool Show(const SDL_Surface& frame, std::span<const SDL_Rect> rects) override {
    const SDL_Rect whole{0, 0, std::min(frame.w, image_->width),
                         std::min(frame.h, image_->height)};
    for (const SDL_Rect& rect : rects) {
      SDL_Rect inside{};
      if (!SDL_IntersectRect(&rect, &whole, &inside)) continue;
      const auto* from = static_cast<const std::uint8_t*>(frame.pixels) +
                         inside.y * frame.pitch + inside.x * 4;
      std::uint8_t* to = data_.data() + inside.y * image_->bytes_per_line +
                         inside.x * (image_->bits_per_pixel / 8);
      converter_.Convert(from, frame.pitch, to, image_->bytes_per_line, inside.w, inside.h);
      XPutImage(display_, window_, gc_, image_, inside.x, inside.y, inside.x, inside.y,
                static_cast<unsigned>(inside.w), static_cast<unsigned>(inside.h));
    }
    XFlush(display_);
    return true;
  }

 private:
  Display* display_;
  ::Window window_;
  XImage* image_;
  std::vector<std::uint8_t> data_;
  PixelConverter converter_;
  GC gc_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowPixels> SystemWindowPixels(SDL_Window* window, int& width, int& height,
                                                 std::string& why) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  XWindowAttributes attributes{};
  if (!x11 || !XGetWindowAttributes(x11->display, x11->window, &attributes)) {
    why = "the window's pixels cannot be reached";
    return nullptr;
  }
  const Visual& visual = *attributes.visual;
  const int bits = BitsPerPixelOf(x11->display, attributes.depth);
  const PixelLayout layout{static_cast<std::uint32_t>(visual.red_mask),
                           static_cast<std::uint32_t>(visual.green_mask),
                           static_cast<std::uint32_t>(visual.blue_mask),
                           OpaqueMaskOf(visual, attributes.depth), bits / 8};
  // SDL gives its windows a DirectColor visual where the screen has one,
  // with a straight ramp in its colormap: pixels mean what TrueColor's do.
  const bool channels = visual.c_class == TrueColor || visual.c_class == DirectColor;
  if (!channels || !CanWrite(layout)) {
    why = "the window's " + std::to_string(attributes.depth) +
          "-bit visual has no channels to convert into";
    return nullptr;
  }
  width = attributes.width;
  height = attributes.height;
  XImage* image = XCreateImage(x11->display, attributes.visual,
                               static_cast<unsigned>(attributes.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image) {
    why = "no image of the window's visual";
    return nullptr;
  }
  // The converter writes words in this machine's order; Xlib turns them
  // round for a server of the other.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(image->bytes_per_line) * height);
  image->data = reinterpret_cast<char*>(data.data());
  return std::make_unique<VisualPixels>(x11->display, x11->window, image, std::move(data),
                                        layout);
}

}  // namespace platform
