// The bench's X side: a private Xvfb (tests/support's), the screen's pixels
// at a few points, and pointer input through XTest. Coordinates are
// root-window pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/xvfb.h"

namespace bench {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// A pixel the screen must show, within a tolerance per channel.
struct PixelCheck {
  int x = 0;
  int y = 0;
  Rgb expected;
};

class Xvfb {
 public:
  // 1024 x 768 x 24 on a free display, started with -noreset so that the
  // pointer and focus stay put between the programs it serves.
  explicit Xvfb(const std::filesystem::path& log) : server_(log) {}

  bool ok() const { return server_.ok(); }
  const std::string& error() const { return server_.error(); }
  const std::string& name() const { return server_.name(); }  // ":N"
  pid_t pid() const { return server_.pid(); }
  int width() const;
  int height() const;

  Rgb Pixel(int x, int y) const;
  // True when every check is met within `tolerance`.
  bool Shows(const std::vector<PixelCheck>& checks, int tolerance) const;

  // XTest: each call reaches the server before it returns.
  void MovePointer(int x, int y) const;
  void Click() const;

 private:
  Display* display() const { return server_.display(); }

  support::Xvfb server_;
};

}  // namespace bench
