// The bench's screen reading and pointer input on its private Xvfb.
#include "xserver.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace bench {
int Xvfb::width() const { return DisplayWidth(display(), DefaultScreen(display())); }
int Xvfb::height() const { return DisplayHeight(display(), DefaultScreen(display())); }

// One 1 x 1 request per pixel: a round trip costs tens of microseconds, far
// less than the millisecond between polls, where a whole-window read would not.
Rgb Xvfb::Pixel(int x, int y) const {
  XImage* image = XGetImage(display(), DefaultRootWindow(display()), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {};
  const unsigned long value = XGetPixel(image, 0, 0);
  // The shifts fit a visual with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
  // 0x336699 gives 51, 102, 153.
  const Rgb rgb{static_cast<int>((value & image->red_mask) >> 16),
                static_cast<int>((value & image->green_mask) >> 8),
                static_cast<int>(value & image->blue_mask)};
  XDestroyImage(image);
  return rgb;
}

// Stops at the first pixel that is off, and an empty list passes. The tolerance is inclusive: with
// 8, an expected 100 accepts 92 to 108. Each check is a separate read, so the screen may change
// between two of them.
bool Xvfb::Shows(const std::vector<PixelCheck>& checks, int tolerance) const {
  for (const PixelCheck& check : checks) {
    const Rgb seen = Pixel(check.x, check.y);
    if (std::abs(seen.r - check.expected.r) > tolerance ||
        std::abs(seen.g - check.expected.g) > tolerance ||
        std::abs(seen.b - check.expected.b) > tolerance)
      return false;
  }
  return true;
}

bool Xvfb::SetXftDpi(std::optional<int> dpi) const {
  const Window root = DefaultRootWindow(display());
  if (!dpi) {
    XDeleteProperty(display(), root, XA_RESOURCE_MANAGER);
  } else {
    const std::string resources = "Xft.dpi:\t" + std::to_string(*dpi) + "\n";
    // Replaces the whole property, so any other resources held there go too. Format 8 makes the
    // length a count of bytes.
    XChangeProperty(display(), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
  }
  return XSync(display(), False) != 0;
}

Xvfb::Size Xvfb::WindowSize(const std::string& title, int timeoutMs) const {
  const Window window = support::WaitForNetWmName(display(), title, support::Ms(timeoutMs));
  XWindowAttributes attributes{};
  // The zero test comes first, so the server is never asked about window 0, which would raise an X
  // error.
  if (window == 0 || XGetWindowAttributes(display(), window, &attributes) == 0) return {};
  return {attributes.width, attributes.height};
}

void Xvfb::MovePointer(int x, int y) const {
  // The last argument is a delay in milliseconds; CurrentTime is 0, so the event is immediate.
  XTestFakeMotionEvent(display(), DefaultScreen(display()), x, y, CurrentTime);
  XSync(display(), False);
}

// Presses and releases button 1 wherever the pointer is, so MovePointer has to come first.
void Xvfb::Click() const {
  XTestFakeButtonEvent(display(), 1, True, CurrentTime);
  XTestFakeButtonEvent(display(), 1, False, CurrentTime);
  XSync(display(), False);
}

}  // namespace bench
