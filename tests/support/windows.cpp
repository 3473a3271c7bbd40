// Walking an X display's window tree and reading window names.
#include "tests/support/windows.h"

namespace support {
namespace {

// Finds windows by polling: WaitForNetWmName hands a title comparison to WaitForWindow, which
// lists the tree afresh on each try and tests viewability before the name. A window may vanish
// between those steps, so a failed query counts as no match rather than as an error. That holds
// only once IgnoreXErrors has replaced Xlib's default handler, so it must run before the first
// query.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

void IgnoreXErrors() { XSetErrorHandler(IgnoreXError); }

std::optional<std::string> NetWmName(Display* display, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom utf8 = Intern(display, "UTF8_STRING");
  // The length counts 32-bit units, so 1 << 16 reads up to 256 KiB. A missing property still
  // returns Success, with type None, which the test below turns away.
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
  return XGetWindowAttributes(display, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::vector<Window> AllWindows(Display* display) {
  std::vector<Window> found;
  // Used as a stack: if the root holds A and B, and B holds C, the result is A, B, C.
  std::vector<Window> pending{DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window parent = pending.back();
    pending.pop_back();
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // A window gone since it was listed fails here and is skipped.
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
  return WaitForWindow(
      display, [&](Window window) { return NetWmName(display, window) == title; }, timeout);
}

}  // namespace support
