// Goes one page on in an installer from outside, as a player at the
// keyboard would: finds the window by title, optionally waits until it shows
// a page with the welcome and finish picture, presses a key in it and waits
// until the page has changed (or the window has gone), so that the next key
// meets the next page.
//
//   page_step TITLE [--picture] KEY
//
// KEY is an X keysym name (Return, space). A page with the picture is told
// from the others by what is on screen where the picture goes, the left of
// the window: thousands of colours there, against the few of a page of
// controls and text. A page has changed when a good part of the window has:
// the next page's controls stand elsewhere, while a key's own effect on a
// button (its focus frame) is a few hundred pixels. Exits 1, saying what it
// waited for, when the window or a page does not come.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/xvfb.h"

namespace {

using support::Ms;

constexpr Ms kWindowTimeout{60000};
constexpr Ms kPageTimeout{120000};
// The part of the window the picture covers on MUI's welcome and finish
// pages (164 x 314 dialog pixels at the left edge), within its margins.
constexpr int kPictureLeft = 8;
constexpr int kPictureTop = 8;
constexpr int kPictureWidth = 140;
constexpr int kPictureHeight = 280;
// The picture has tens of thousands; text, controls and a progress bar a
// few dozen.
constexpr std::size_t kPictureColours = 1000;
// Of every hundred pixels of the window, how many differ on another page.
constexpr long kChangedPercent = 3;

// The window's pixels, empty once it has gone.
std::vector<unsigned long> Pixels(Display* display, Window window, int* width, int* height) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<unsigned long> pixels;
  pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
  for (int y = 0; y < attributes.height; ++y)
    for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  *width = attributes.width;
  *height = attributes.height;
  return pixels;
}

bool Changed(const std::vector<unsigned long>& before, const std::vector<unsigned long>& now) {
  if (now.empty() || now.size() != before.size()) return true;
  long differing = 0;
  for (std::size_t i = 0; i < now.size(); ++i) differing += before[i] != now[i];
  return differing * 100 >= static_cast<long>(now.size()) * kChangedPercent;
}

std::size_t ColoursWherePictureGoes(Display* display, Window window) {
  XImage* image = XGetImage(display, window, kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight,
                            AllPlanes, ZPixmap);
  if (!image) return 0;
  std::unordered_set<unsigned long> colours;
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) colours.insert(XGetPixel(image, x, y) & 0xffffff);
  XDestroyImage(image);
  return colours.size();
}

bool WaitForPicture(Display* display, Window window) {
  const auto deadline = std::chrono::steady_clock::now() + kPageTimeout;
  while (ColoursWherePictureGoes(display, window) < kPictureColours) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms(50));
  }
  return true;
}

void Press(Display* display, Window window, KeyCode key) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

bool WaitForChange(Display* display, Window window, const std::vector<unsigned long>& before) {
  const auto deadline = std::chrono::steady_clock::now() + kPageTimeout;
  int width = 0;
  int height = 0;
  while (!Changed(before, Pixels(display, window, &width, &height))) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(Ms(50));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool picture = argc == 4 && std::string(argv[2]) == "--picture";
  if (argc != 3 && !picture) {
    std::fprintf(stderr, "usage: %s TITLE [--picture] KEY\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "page_step: cannot open the display\n");
    return 2;
  }
  support::IgnoreXErrors();
  const Window window = support::WaitForNetWmName(display, title, kWindowTimeout);
  if (window == 0) {
    std::fprintf(stderr, "page_step: no window \"%s\"\n", title.c_str());
    return 1;
  }
  const char* keyName = argv[argc - 1];
  const KeySym sym = XStringToKeysym(keyName);
  const KeyCode key = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
  if (key == 0) {
    std::fprintf(stderr, "page_step: no key %s\n", keyName);
    return 2;
  }
  if (picture && !WaitForPicture(display, window)) {
    std::fprintf(stderr, "page_step: \"%s\" shows no page with the picture (%zu colours where it goes)\n",
                 title.c_str(), ColoursWherePictureGoes(display, window));
    return 1;
  }
  int width = 0;
  int height = 0;
  const std::vector<unsigned long> before = Pixels(display, window, &width, &height);
  Press(display, window, key);
  if (!WaitForChange(display, window, before)) {
    std::fprintf(stderr, "page_step: \"%s\" is still on the same page after %s\n", title.c_str(), keyName);
    return 1;
  }
  XCloseDisplay(display);
  return 0;
}
