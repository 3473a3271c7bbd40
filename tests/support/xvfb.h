// A private X server for the tests, the bench and the soak run (Xvfb on a
// display it picks itself, with a connection open to it), and finding a
// program's window there from outside, as a desktop would: by walking the
// tree and reading _NET_WM_NAME, which SDL writes as UTF-8 (`xdotool search
// --name` misses it now and then). It draws, moves and focuses nothing.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace support {

struct ScreenSize {
  int width = 1024;
  int height = 768;
  int depth = 24;  // the root's depth; Xvfb takes 8, 15, 16, 24 and 30
};

// `Xvfb -displayfd` (a free display, whose number the server writes once it is
// ready) with -noreset, so that the pointer and the focus stay put when a
// client disconnects, and no TCP listener; width x height x depth, and
// `extraArguments` appended. ok() once it is connected and offers XTEST.
// X errors are ignored from then on (see IgnoreXErrors).
// Ended with SIGTERM on destruction, killed when it outlives three seconds.
class Xvfb {
 public:
  explicit Xvfb(const fs::path& log, ScreenSize size = {},
                const std::vector<std::string>& extraArguments = {});
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ok() const { return display_ != nullptr; }
  const std::string& error() const { return error_; }  // why it is not ok()
  Display* display() const { return display_; }
  const std::string& name() const { return name_; }  // ":N"
  pid_t pid() const { return server_ ? server_->pid() : -1; }

  // The server gone at once, as when it crashes. Our connection is closed
  // first (Xlib ends a process whose connection breaks); others' break.
  void Kill();

 private:
  bool ReadDisplayName(int fd);
  void Connect();

  std::unique_ptr<Child> server_;
  Display* display_ = nullptr;
  std::string name_;
  std::string error_;
};

// A window can go away between listing it and asking about it; Xlib's default
// handler would end the process for that. Sets a handler that ignores every
// X error, for the whole process.
void IgnoreXErrors();

// _NET_WM_NAME as raw UTF-8 bytes; empty when the window has none.
std::optional<std::string> NetWmName(Display* display, Window window);
bool IsWindowViewable(Display* display, Window window);
// Every window below the root (XQueryTree), depth first.
std::vector<Window> AllWindows(Display* display);
// The first viewable window `match` takes, asked again every 10 ms until
// `timeout`; 0 when none came.
Window WaitForWindow(Display* display, const std::function<bool(Window)>& match, Ms timeout);
// The viewable window whose _NET_WM_NAME is `title`, waited for as above.
Window WaitForNetWmName(Display* display, const std::string& title, Ms timeout);

}  // namespace support
