// Looks at the installed program's window from outside, as a desktop would:
// finds it by title, checks the class the desktop entry is matched by, the
// icon it hands to the task bar, its background on screen and, given the
// font, the idle heading drawn in it; then ends the program with Esc. Prints
// what differs and exits 1 when anything does.
//
//   window_check TITLE WM_CLASS ICON.png BACKGROUND.png X Y [FONT]
//
// ICON.png is what the task bar must show, or "-" where the window system
// and not the program decides it (Wine); BACKGROUND.png is the picture
// expected on screen at window point (X, Y); FONT is the font file the menu
// must be drawing with.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backend/picture_data.h"
#include "core/text_layout.h"
#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace {

using support::Ms;

constexpr Ms kWindowTimeout{30000};
constexpr Ms kPixelTimeout{20000};
constexpr Ms kExitTimeout{20000};
constexpr int kPixelTolerance = 3;

int failures = 0;

void Fail(const std::string& message) {
  std::fprintf(stderr, "window_check: %s\n", message.c_str());
  ++failures;
}

std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False,
                         type, &actualType, &format, &count, &remaining, &data) == Success &&
      data && actualType == type && format == 32) {
    // Xlib hands 32-bit items back as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// Polled every 10 ms, as the window is.
bool WaitUntil(const std::function<bool()>& condition, Ms timeout) {
  return support::WaitUntil(condition, timeout, Ms(10));
}

std::uint32_t ScreenPixel(Display* display, int x, int y) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return static_cast<std::uint32_t>(pixel & 0xFFFFFF);  // 24-bit TrueColor: 0xRRGGBB
}

std::uint32_t PicturePixel(const platform::Picture& picture, int x, int y) {
  const std::uint8_t* p = &picture->image.rgba[(static_cast<std::size_t>(y) * picture->image.width + x) * 4];
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
}

bool NearRgb(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (difference > kPixelTolerance || difference < -kPixelTolerance) return false;
  }
  return true;
}

// ARGB as 8 hex digits, RGB as 6.
std::string Hex(std::uint32_t value, int digits = 8) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

void CheckClass(Display* display, Window window, const std::string& expected) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return Fail("the window has no WM_CLASS");
  const std::string name = hint.res_name ? hint.res_name : "";
  const std::string className = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  if (className != expected)
    Fail("WM_CLASS is \"" + name + "\", \"" + className + "\"; the desktop entry expects \"" +
         expected + "\"");
}

// _NET_WM_ICON holds width, height, then ARGB pixels row by row. The program
// sets it just after its window appears (a slow build, under sanitizers, can
// take a while), so it is waited for as the window was.
void CheckIcon(Display* display, Window window, const platform::Picture& icon) {
  std::vector<unsigned long> data;
  WaitUntil([&] {
    return (data = Property(display, window, "_NET_WM_ICON", XA_CARDINAL)).size() >= 2;
  }, kWindowTimeout);
  if (data.size() < 2) return Fail("the window has no _NET_WM_ICON");
  const int width = static_cast<int>(data[0]);
  const int height = static_cast<int>(data[1]);
  if (width != icon->image.width || height != icon->image.height ||
      data.size() < 2 + static_cast<std::size_t>(width) * height)
    return Fail("the window icon is " + std::to_string(width) + " x " + std::to_string(height) +
                ", the installed icon " + std::to_string(icon->image.width) + " x " +
                std::to_string(icon->image.height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto shown = static_cast<std::uint32_t>(data[2 + static_cast<std::size_t>(y) * width + x]);
      const std::uint32_t expected = PicturePixel(icon, x, y);
      if (shown != expected)
        return Fail("window icon pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                    ") is " + Hex(shown) + ", the installed icon has " + Hex(expected));
    }
}

void CheckBackground(Display* display, Window window, const platform::Picture& background, int x,
                     int y) {
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
  const std::uint32_t expected = PicturePixel(background, x, y) & 0xFFFFFF;
  std::uint32_t shown = 0;
  if (!WaitUntil([&] { return NearRgb(shown = ScreenPixel(display, rootX, rootY), expected); },
                 kPixelTimeout))
    Fail("window pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") shows " +
         Hex(shown, 6) + ", the background has " + Hex(expected, 6));
}

// The idle heading "Select a Game", 24 px, white, centred on (232, 382): every
// pixel its glyphs cover fully must show white. Drawn in any other font
// (the built-in fallback, when the font file does not load), most would not.
void CheckHeadingFont(Display* display, Window window, const std::string& fontPath) {
  const platform::Font font = platform::LoadFont(fontPath, 24);
  if (!font) return Fail("cannot load the font " + fontPath);
  const std::string heading = "Select a Game";
  const int left = static_cast<int>(std::floor(232 - platform::MeasureText(*font, heading) / 2.0f));
  const int top = static_cast<int>(std::floor(382 - font->lineHeight / 2.0f));
  int windowX = 0, windowY = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &windowX, &windowY, &child);
  std::vector<std::pair<int, int>> solid;
  platform::LayOutText(*font, heading, [&](const platform::Glyph& glyph, int x, int y) {
    for (int row = 0; row < glyph.height; ++row)
      for (int column = 0; column < glyph.width; ++column)
        if (font->atlas[static_cast<std::size_t>(glyph.atlasY + row) * font->atlasWidth + glyph.atlasX + column] == 255)
          solid.emplace_back(windowX + left + x + column, windowY + top + y + row);
  });
  std::size_t off = 0;
  WaitUntil([&] {
    off = 0;
    for (const auto& [x, y] : solid) off += !NearRgb(ScreenPixel(display, x, y), 0xFFFFFF);
    return off == 0;
  }, kPixelTimeout);
  if (solid.empty() || off > 0)
    Fail(std::to_string(off) + " of the " + std::to_string(solid.size()) +
         " pixels that \"" + heading + "\" covers in " + fontPath + " are not white");
}

// The menu ends while Esc is held down, so the key stays down until the
// window is gone.
void EndWithEscape(Display* display, const std::string& title) {
  const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, escape, True, CurrentTime);
  XFlush(display);
  const bool gone =
      WaitUntil([&] { return support::WaitForNetWmName(display, title, Ms(0)) == 0; }, kExitTimeout);
  XTestFakeKeyEvent(display, escape, False, CurrentTime);
  XFlush(display);
  if (!gone) Fail("the window is still there after holding Esc");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8) {
    std::fprintf(stderr, "usage: %s TITLE WM_CLASS ICON.png BACKGROUND.png X Y [FONT]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const bool checkIcon = std::string(argv[3]) != "-";
  const platform::Picture icon = checkIcon ? platform::LoadPicture(argv[3], 0) : nullptr;
  const platform::Picture background = platform::LoadPicture(argv[4], 0);
  const int x = std::atoi(argv[5]);
  const int y = std::atoi(argv[6]);
  if ((checkIcon && !icon) || !background) {
    std::fprintf(stderr, "window_check: cannot read %s or %s\n", argv[3], argv[4]);
    return 2;
  }
  if (x < 0 || y < 0 || x >= background->image.width || y >= background->image.height) {
    std::fprintf(stderr, "window_check: (%d, %d) is outside %s\n", x, y, argv[4]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_check: cannot open the display\n");
    return 2;
  }
  support::IgnoreXErrors();

  const Window window = support::WaitForNetWmName(display, title, kWindowTimeout);
  if (window == 0) {
    Fail("no window titled \"" + title + "\" appeared");
  } else {
    CheckClass(display, window, argv[2]);
    if (checkIcon) CheckIcon(display, window, icon);
    CheckBackground(display, window, background, x, y);
    if (argc == 8) CheckHeadingFont(display, window, argv[7]);
    EndWithEscape(display, title);
  }
  XCloseDisplay(display);
  return failures == 0 ? 0 : 1;
}
