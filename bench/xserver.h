// The bench's X side: a private Xvfb, the screen's pixels at a few points,
// and pointer input through XTest. Coordinates are root-window pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
  explicit Xvfb(const std::filesystem::path& log);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return display_ != nullptr; }
  Display* display() const { return display_; }
  const std::string& name() const { return name_; }  // ":N"
  pid_t pid() const { return pid_; }
  int width() const;
  int height() const;

  Rgb Pixel(int x, int y) const;
  // True when every check is met within `tolerance`.
  bool Shows(const std::vector<PixelCheck>& checks, int tolerance) const;

  // XTest: each call reaches the server before it returns.
  void MovePointer(int x, int y) const;
  void Click() const;

 private:
  pid_t pid_ = -1;
  Display* display_ = nullptr;
  std::string name_;
};

}  // namespace bench
