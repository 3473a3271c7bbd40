// Finding a program's window on an X display from outside, as a desktop
// would: by walking the window tree and reading _NET_WM_NAME, which SDL
// writes as UTF-8 (`xdotool search --name` misses it now and then). Reads
// only; it moves, maps and focuses nothing.
#pragma once

#include <X11/Xlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace support {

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
