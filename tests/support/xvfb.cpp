// Starting a private Xvfb, connecting to it, and walking its window tree.
#include "tests/support/xvfb.h"

#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>


namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// Ready in about 70 ms on a quiet machine; the rest is room for a loaded one.
constexpr Ms kStartTimeout{10000};

// Xlib ignores an error handler's return value. Returning at all is what matters: the request that
// failed then reports it through its own status, which the functions below check.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// A log that cannot be opened gives an empty string, so the constructor's message just ends after
// "its log: ".
std::string ReadLog(const fs::path& log) {
  std::ifstream in(log);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Xvfb::Xvfb(const fs::path& log, ScreenSize size, const std::vector<std::string>& extraArguments) {
  int fds[2];
  // Close-on-exec keeps both ends out of the children; the server gets the write end only through
  // descriptor3 below, as the 3 that -displayfd names.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  std::vector<std::string> argv = {
      "Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0",
      std::to_string(size.width) + "x" + std::to_string(size.height) + "x" +
          std::to_string(size.depth)};
  argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
  ChildOptions options;
  options.output = log;
  options.descriptor3 = fds[1];
  server_ = std::make_unique<Child>(argv, options);
  // Our copy of the write end must go before the read. While it is open, a server that dies early
  // leaves no end-of-file on the pipe, and the wait would last the full kStartTimeout.
  close(fds[1]);
  const bool named = server_->started() && ReadDisplayName(fds[0]);
  close(fds[0]);
  // Asked first because `named` is false for a child that did not start, too, and its own error
  // says more.
  if (!server_->started()) {
    error_ = server_->error();
  } else if (!named) {
    error_ = "Xvfb gave no display number; its log: " + ReadLog(log);
  } else {
    Connect();
  }
}

// The server writes its display number and a newline once it takes clients.
bool Xvfb::ReadDisplayName(int fd) {
  // The number may come in pieces, so they are gathered until the newline: "99\n" makes the name
  // ":99".
  std::string number;
  const auto deadline = Clock::now() + kStartTimeout;
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // Waiting in slices of 50 ms lets the loop look at the deadline again; a slice without data
    // and an interrupted poll both just go round.
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  if (number.find('\n') == std::string::npos) return false;
  name_ = ':';
  name_.append(number, 0, number.find('\n'));
  return true;
}

void Xvfb::Connect() {
  IgnoreXErrors();
  display_ = XOpenDisplay(name_.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  if (display_ == nullptr) {
    error_ = "cannot connect to Xvfb at " + name_;
  } else if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    // Without XTEST the connection is given up again, so that ok(), which looks only at display_,
    // is false.
    error_ = "Xvfb at " + name_ + " has no XTEST";
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

Xvfb::~Xvfb() {
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_) server_->Stop(Ms(3000));
}

void Xvfb::Kill() {
  // Cleared after closing, so that the destructor does not close the same connection twice.
  if (display_ != nullptr) XCloseDisplay(display_);
  display_ = nullptr;
  if (server_) server_->Kill();
}

void IgnoreXErrors() { XSetErrorHandler(IgnoreXError); }

std::optional<std::string> NetWmName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom utf8 = Intern(display, "UTF8_STRING");
  // The length counts 32-bit units, so up to 262144 bytes are read. A property of another type
  // than UTF8_STRING counts as no name, but an empty one gives an empty string.
  if (XGetWindowProperty(display, window, Intern(display, "_NET_WM_NAME"), 0, 1 << 16, False,
                         utf8, &type, &format, &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> name;
  if (data != nullptr && type == utf8 && format == 8) {
    name = std::string(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return name;
}

bool IsWindowViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  // A mapped window inside an unmapped parent is not IsViewable. A window already gone gives
  // status 0 and so false.
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<Window> AllWindows(Display* display) {
  std::vector<Window> found;
  std::vector<Window> pending{DefaultRootWindow(display)};
  // Siblings are listed together and the last one is opened first: a root holding A and B, with D
  // in A and C in B, gives A, B, C, D. The root itself is left out.
  while (!pending.empty()) {
    const Window parent = pending.back();
    pending.pop_back();
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) continue;
    for (unsigned i = 0; i < count; ++i) {
      found.push_back(children[i]);
      pending.push_back(children[i]);
    }
    if (children != nullptr) XFree(children);
  }
  return found;
}

Window WaitForWindow(Display* display, const std::function<bool(Window)>& match, Ms timeout) {
  Window result = 0;
  WaitUntil(
      [&] {
        // The tree is walked afresh on each try, so windows made after the call began are found as
        // well.
        for (Window window : AllWindows(display)) {
          if (IsWindowViewable(display, window) && match(window)) {
            result = window;
            return true;
          }
        }
        return false;
      },
      timeout, Ms(10));
  return result;
}

Window WaitForNetWmName(Display* display, const std::string& title, Ms timeout) {
  // The whole name must match byte for byte; a window without the property does not match even an
  // empty title.
  return WaitForWindow(
      display, [&](Window window) { return NetWmName(display, window) == title; }, timeout);
}

}  // namespace support
