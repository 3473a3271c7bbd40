// The bench's private Xvfb: starting it on a free display, reading screen
// pixels and faking pointer input through XTest.
#include "xserver.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {
namespace {

// The display number that Xvfb writes to the -displayfd pipe once it is
// ready, or -1 after `timeoutMs`.
int ReadDisplayNumber(int fd, int timeoutMs) {
  std::string text;
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, timeoutMs) > 0) {
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.find('\n') != std::string::npos) return std::atoi(text.c_str());
  }
  return -1;
}

}  // namespace

Xvfb::Xvfb(const std::filesystem::path& log) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    const std::string fd = std::to_string(pipeFds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen",
           "0", "1024x768x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  const int number = pid_ > 0 ? ReadDisplayNumber(pipeFds[0], 10000) : -1;
  close(pipeFds[0]);
  if (number < 0) return;
  char name[16];
  std::snprintf(name, sizeof name, ":%d", number);
  name_ = name;
  display_ = XOpenDisplay(name_.c_str());
}

Xvfb::~Xvfb() {
  if (display_) XCloseDisplay(display_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

int Xvfb::width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
int Xvfb::height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

// One 1 x 1 request per pixel: a round trip costs tens of microseconds, far
// less than the millisecond between polls, where a whole-window read would not.
Rgb Xvfb::Pixel(int x, int y) const {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return {};
  const unsigned long value = XGetPixel(image, 0, 0);
  const Rgb rgb{static_cast<int>((value & image->red_mask) >> 16),
                static_cast<int>((value & image->green_mask) >> 8),
                static_cast<int>(value & image->blue_mask)};
  XDestroyImage(image);
  return rgb;
}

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

void Xvfb::MovePointer(int x, int y) const {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void Xvfb::Click() const {
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

}  // namespace bench
