// The bench's X side: a private Xvfb (tests/support's), the screen's pixels
// at a few points, and pointer input through XTest. Coordinates are
// root-window pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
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
  // 1024 x 768 x 24 unless told, on a free display, started with -noreset so
  // that the pointer, the focus and the resources stay put between the
  // programs it serves.
  explicit Xvfb(const std::filesystem::path& log, support::ScreenSize size = {})
      : server_(log, size) {}

  bool ok() const { return server_.ok(); }
  const std::string& error() const { return server_.error(); }
  const std::string& name() const { return server_.name(); }  // ":N"
  pid_t pid() const { return server_.pid(); }
  int width() const;
  int height() const;

  Rgb Pixel(int x, int y) const;
  // True when every check is met within `tolerance`.
  bool Shows(const std::vector<PixelCheck>& checks, int tolerance) const;

  // The desktop's density as desktops set it, `Xft.dpi` in the server's
  // resources (the root window's RESOURCE_MANAGER, which xrdb writes and a
  // program reads when it connects); none removes them. True once the server
  // has it.
  bool SetXftDpi(std::optional<int> dpi) const;
  // The size of the viewable window named `title` (_NET_WM_NAME), waited for
  // up to `timeoutMs`; 0 x 0 when none came.
  struct Size {
    int width = 0;
    int height = 0;
  };
  Size WindowSize(const std::string& title, int timeoutMs) const;

  // XTest: each call reaches the server before it returns.
  void MovePointer(int x, int y) const;
  void Click() const;

 private:
  Display* display() const { return server_.display(); }

  support::Xvfb server_;
};

}  // namespace bench
