// What the window asks of X through Xlib: the desktop's density, the size
// the server gives the window, the Motif hints, the window manager's check
// window, the pointer on the screen, waiting on the window's connection, and
// the one X error a resize race may cause.
#include "sdl/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "rules/screen_scale.h"
#include "sdl/sdl_window.h"
#include "sdl/x11_wayland/x11_desktop.h"
#include "sdl/x11_wayland/x11_window.h"

namespace platform {
namespace {

struct DatabaseDestroyer {
  void operator()(_XrmHashBucketRec* database) const { XrmDestroyDatabase(database); }
};

// The Motif window-manager hints: five longs, of which only the functions
// are given; without the decorations flag the manager decorates as usual.
constexpr long kMotifHintsFunctions = 1L << 0;
constexpr long kMotifFunctionAll = 1L << 0;
constexpr long kMotifFunctionMove = 1L << 2;
constexpr long kMotifFunctionMinimise = 1L << 3;
constexpr long kMotifFunctionClose = 1L << 5;
constexpr int kMotifHintsLongs = 5;

// The request MIT-SHM's put carries as its minor opcode.
constexpr unsigned char kShmPutImage = 3;

// An error handler may send no request, so MIT-SHM's opcode is found before.
XErrorHandler previousErrorHandler = nullptr;
int shmOpcode = -1;

// GLX's opcode, and whether one of its requests failed since it was last asked.
int glxOpcode = -1;
bool glxErrorNoted = false;

int ErrorHandler(Display* display, XErrorEvent* error) {
  if (error->error_code == BadValue && error->request_code == shmOpcode &&
      error->minor_code == kShmPutImage)
    return 0;
  if (glxOpcode >= 0 && error->request_code == glxOpcode) {
    glxErrorNoted = true;
    return 0;
  }
  return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

// While a request may name a window that no longer exists (a window
// manager's check window left behind as the manager ended), its error is
// noted here rather than ending the program.
bool errorTrapped = false;

int TrapError(Display* /*display*/, XErrorEvent* /*error*/) {
  errorTrapped = true;
  return 0;
}

// The window a window's _NET_SUPPORTING_WM_CHECK names; 0 when it names
// none, or the window asked about does not exist.
::Window CheckWindowOf(Display* display, ::Window of) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XSync(display, False);
  errorTrapped = false;
  const XErrorHandler previous = XSetErrorHandler(TrapError);
  const int status = XGetWindowProperty(display, of, check, 0, 1, False, XA_WINDOW, &type, &format,
                                        &count, &after, &data);
  XSync(display, False);
  XSetErrorHandler(previous);
  ::Window named = 0;
  if (status == Success && !errorTrapped && type == XA_WINDOW && format == 32 && count == 1)
    named = reinterpret_cast<const ::Window*>(data)[0];
  if (data) XFree(data);
  return named;
}

// Whether the root's _NET_SUPPORTED names the atom: what the running
// window manager says it does.
bool ManagerSupports(Display* display, Atom atom) {
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool named = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    named = std::find(atoms, atoms + count, atom) != atoms + count;
  }
  if (data) XFree(data);
  return named;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), once set.
std::optional<WindowBorders> FrameExtentsOf(Display* display, ::Window window) {
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<WindowBorders> borders;
  if (XGetWindowProperty(display, window, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const long* sides = reinterpret_cast<const long*>(data);
    borders = WindowBorders{static_cast<int>(sides[2]), static_cast<int>(sides[0]),
                            static_cast<int>(sides[3]), static_cast<int>(sides[1])};
  }
  if (data) XFree(data);
  return borders;
}

// How long a manager that says it estimates frames may take to answer: it
// answers at once when it runs at all, so this is only a bound for one that
// hangs.
constexpr Uint32 kFrameExtentsWaitMs = 1000;

bool EnvironmentNames(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

// Without either variable no display can be reached; stopping before SDL is
// asked also keeps its probing of drivers from adding lines to stderr.
const char* NoDisplayReason() {
  if (EnvironmentNames("DISPLAY") || EnvironmentNames("WAYLAND_DISPLAY")) return nullptr;
  return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

bool IsDisplayDriver(const char* driver) {
  return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

// X shows a shared-memory put at once.
void ShowWindowSurfaceNow(SDL_Window* /*window*/) {}

void SettleNewRenderer(SDL_Window* /*window*/, const std::function<void()>& /*presentBlackAndWait*/) {}

// SDL_WaitEvent would poll every few milliseconds and talks to the server
// through a second X connection, whose message can reach the server after
// a window is gone: an X error then ends the program with lines of its own
// on standard error. On X the wait is on the window's connection itself. An
// event read off that connection while waiting for a reply no longer makes
// it readable, and SDL only looks at Xlib's own queue: XPending gathers such
// events first, and nothing sleeps while one waits.
void WaitForWindowEvents(SDL_Window* window) {
  if (const std::optional<X11Handles> x11 = X11WindowOf(window)) {
    Display* display = x11->display;
    if (XPending(display) > 0) return;
    pollfd ready{ConnectionNumber(display), POLLIN, 0};
    poll(&ready, 1, -1);
  } else {
    SDL_WaitEvent(nullptr);
  }
}

static_assert(std::is_same_v<::Window, unsigned long>, "X11Handles holds an Xlib Window");

std::optional<X11Handles> X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  return X11Handles{info.info.x11.display, info.info.x11.window};
}

void PassOverResizeRaces(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (previousErrorHandler || !x11) return;
  int event = 0, firstError = 0;
  if (!XQueryExtension(x11->display, "GLX", &glxOpcode, &event, &firstError)) glxOpcode = -1;
  if (!XQueryExtension(x11->display, "MIT-SHM", &shmOpcode, &event, &firstError)) shmOpcode = -1;
  previousErrorHandler = XSetErrorHandler(ErrorHandler);
}

bool TakeRendererError(SDL_Window* window) {
  if (const std::optional<X11Handles> x11 = X11WindowOf(window)) XSync(x11->display, False);
  return std::exchange(glxErrorNoted, false);
}

bool ServerWindowSize(SDL_Window* window, int& width, int& height) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(x11->display, x11->window, &root, &x, &y, &w, &h, &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return width > 0 && height > 0;
}

// SDL's size where the server gives none: on Wayland, or for a window the
// server cannot tell about.
bool WindowSizeInPixels(SDL_Window* window, int& width, int& height) {
  if (ServerWindowSize(window, width, height)) return true;
  SDL_GetWindowSizeInPixels(window, &width, &height);
  return width > 0 && height > 0;
}

bool PointerInsideWindow(SDL_Window* window, int& x, int& y) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  int width = 0, height = 0;
  if (!x11 || !ServerWindowSize(window, width, height)) return false;
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0;
  unsigned buttons = 0;
  if (!XQueryPointer(x11->display, x11->window, &root, &child, &rootX, &rootY, &x, &y, &buttons))
    return false;
  return x >= 0 && y >= 0 && x < width && y < height;
}

void WindowPlace(SDL_Window* window, int& x, int& y) {
  SDL_GetWindowPosition(window, &x, &y);
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return;
  ::Window child = 0;
  int rootX = 0, rootY = 0;
  if (XTranslateCoordinates(x11->display, x11->window, DefaultRootWindow(x11->display), 0, 0,
                            &rootX, &rootY, &child)) {
    x = rootX;
    y = rootY;
  }
}

std::optional<double> DesktopDpi(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return std::nullopt;
  // The string is the server's RESOURCE_MANAGER property as read when SDL
  // opened the display, owned by the display.
  const char* resources = XResourceManagerString(x11->display);
  if (!resources) return std::nullopt;
  XrmInitialize();
  const std::unique_ptr<_XrmHashBucketRec, DatabaseDestroyer> database(
      XrmGetStringDatabase(resources));
  if (!database) return std::nullopt;
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr)
    return std::nullopt;
  return ParseDpi(std::string_view(value.addr, strnlen(value.addr, value.size)));
}

void FollowDensityChanges(SDL_Window* /*window*/, int /*areaWidth*/, int /*areaHeight*/) {}

void OfferWindowFunctions(SDL_Window* window, bool fullscreen) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return;
  const Atom hints = XInternAtom(x11->display, "_MOTIF_WM_HINTS", False);
  const long functions = fullscreen ? kMotifFunctionAll
                                    : kMotifFunctionMove | kMotifFunctionMinimise |
                                          kMotifFunctionClose;
  const long values[kMotifHintsLongs] = {kMotifHintsFunctions, functions, 0, 0, 0};
  XChangeProperty(x11->display, x11->window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), kMotifHintsLongs);
  XFlush(x11->display);
}

WindowBorders FrameBorders(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11 || !WindowManagerRuns(window)) return {};
  Display* display = x11->display;
  if (const std::optional<WindowBorders> known = FrameExtentsOf(display, x11->window))
    return *known;
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  if (!ManagerSupports(display, request)) return {};
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = x11->window;
  message.xclient.message_type = request;
  message.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XSync(display, False);
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < kFrameExtentsWaitMs) {
    if (const std::optional<WindowBorders> told = FrameExtentsOf(display, x11->window))
      return *told;
    SDL_Delay(2);
  }
  return {};
}

void PlaceHiddenWindow(SDL_Window* window, int x, int y, const WindowBorders& borders) {
  SDL_SetWindowPosition(window, x - borders.left, y - borders.top);
}

void MoveWindowInside(SDL_Window* window, int x, int y, const WindowBorders& borders) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) {
    SDL_SetWindowPosition(window, x, y);
    return;
  }
  XMoveWindow(x11->display, x11->window, x - borders.left, y - borders.top);
  XFlush(x11->display);
}

bool WindowManagerRuns(SDL_Window* window) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return true;
  const ::Window check = CheckWindowOf(x11->display, DefaultRootWindow(x11->display));
  return check != 0 && CheckWindowOf(x11->display, check) == check;
}

bool CanToggleFullscreen(SDL_Window* window) { return WindowManagerRuns(window); }

bool PointerOnScreen(SDL_Window* window, int& x, int& y) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return false;
  ::Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned buttons = 0;
  return XQueryPointer(x11->display, x11->window, &root, &child, &x, &y, &windowX, &windowY,
                       &buttons);
}

void PutPointerOnScreen(SDL_Window* window, int x, int y) {
  const std::optional<X11Handles> x11 = X11WindowOf(window);
  if (!x11) return;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x11->display, x11->window, &attributes)) return;
  XWarpPointer(x11->display, None, attributes.root, 0, 0, 0, 0, x, y);
  XSync(x11->display, False);
}

}  // namespace platform
