// The desktop beside SDL on Windows. The window system answers for what X
// leaves to a window manager: a window without SDL's resizable flag has no
// sizing border and no maximise button, fullscreen needs no manager, and
// the sizes SDL reports are the system's own. What is left is the monitor's
// density, which SDL tells and the window's procedure follows as it
// changes, and the pointer on the screen, which SDL tells.
#include <windows.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "sdl/desktop.h"
#include "sdl/sdl_window.h"
#include "sdl/test_switches.h"

namespace platform {
namespace {

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif
#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

// The window whose procedure stands before SDL's, and the density the
// system last gave it (0 before it changed one).
struct DensityFollower {
  SDL_Window* window = nullptr;
  WNDPROC sdlProcedure = nullptr;
  int areaWidth = 0;
  int areaHeight = 0;
  UINT dpi = 0;
  bool toldByTest = false;
};

DensityFollower follower;

// The frame the system draws around a window of this style at a density
// (Windows 10 1607 on; before it, at the system's density, which is then
// the only one a window is told of).
WindowBorders BordersAtDpi(HWND hwnd, UINT dpi) {
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT rect{0, 0, 0, 0};
  const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
  const BOOL adjusted = adjustForDpi ? adjustForDpi(&rect, style, FALSE, extended, dpi)
                                     : AdjustWindowRectEx(&rect, style, FALSE, extended);
  if (!adjusted) return {};
  return {-rect.top, -rect.left, rect.bottom, rect.right};
}

// The window's rectangle at a new density on a monitor, from the corner
// the system suggests.
DensityChange Follow(HWND hwnd, UINT dpi, const RECT& suggested, HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  ScreenRect usable{};
  if (monitor && GetMonitorInfoW(monitor, &info)) {
    usable = {info.rcWork.left, info.rcWork.top, info.rcWork.right - info.rcWork.left,
              info.rcWork.bottom - info.rcWork.top};
  }
  return FollowDensity(dpi,
                       {suggested.left, suggested.top, suggested.right - suggested.left,
                        suggested.bottom - suggested.top},
                       usable, BordersAtDpi(hwnd, dpi), follower.areaWidth,
                       follower.areaHeight);
}

// The test switch's message: what the system sends a window dragged onto a
// monitor of another density, from where the window lies.
constexpr UINT kTellDensityChange = WM_APP + WM_DPICHANGED;

void TellDensityChange(HWND hwnd, UINT dpi) {
  RECT now{};
  GetWindowRect(hwnd, &now);
  const UINT old = follower.dpi > 0 ? follower.dpi : 96;
  SIZE size{MulDiv(now.right - now.left, static_cast<int>(dpi), static_cast<int>(old)),
            MulDiv(now.bottom - now.top, static_cast<int>(dpi), static_cast<int>(old))};
  SendMessageW(hwnd, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
  RECT suggested{now.left, now.top, now.left + size.cx, now.top + size.cy};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Runs before SDL's procedure. While fullscreen the window covers its
// monitor whatever the density, and SDL's own answers stand; the new scale
// is taken at the frame's end all the same, for the window's return.
LRESULT CALLBACK FollowingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC sdlProcedure = follower.sdlProcedure;
  if (Switches().densityChangeTo > 0 && !follower.toldByTest && FirstFrameEnded()) {
    follower.toldByTest = true;
    PostMessageW(hwnd, kTellDensityChange, 0, 0);
  }
  if (message == kTellDensityChange) {
    TellDensityChange(hwnd, static_cast<UINT>(Switches().densityChangeTo));
    return 0;
  }
  if (message != WM_GETDPISCALEDSIZE && message != WM_DPICHANGED)
    return CallWindowProcW(sdlProcedure, hwnd, message, wParam, lParam);
  const bool windowed = (SDL_GetWindowFlags(follower.window) & SDL_WINDOW_FULLSCREEN) == 0;
  if (message == WM_GETDPISCALEDSIZE) {
    // The monitor is not told: the one the window is nearest now stands in
    // for it. The answer only sizes the rectangle the system suggests;
    // WM_DPICHANGED below makes it exact for the monitor that lies on.
    RECT now{};
    if (!windowed || !GetWindowRect(hwnd, &now))
      return CallWindowProcW(sdlProcedure, hwnd, message, wParam, lParam);
    const DensityChange change = Follow(hwnd, static_cast<UINT>(wParam), now,
                                        MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST));
    SIZE* size = reinterpret_cast<SIZE*>(lParam);
    size->cx = change.outer.width;
    size->cy = change.outer.height;
    return TRUE;
  }
  follower.dpi = HIWORD(wParam);
  NoteWindowChange(WindowChange::kDisplayChanged);
  const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
  if (!windowed) return CallWindowProcW(sdlProcedure, hwnd, message, wParam, lParam);
  // A change the drag above answered already comes suggested at that size;
  // one made in place (the monitor's scale changed in the settings) comes
  // scaled linearly, borders and all, and is made exact here. SDL puts the
  // window there.
  const DensityChange change =
      Follow(hwnd, follower.dpi, suggested, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
  RECT exact{change.outer.x, change.outer.y, change.outer.x + change.outer.width,
             change.outer.y + change.outer.height};
  return CallWindowProcW(sdlProcedure, hwnd, message, wParam, reinterpret_cast<LPARAM>(&exact));
}

}  // namespace

void FollowDensityChanges(SDL_Window* window, int areaWidth, int areaHeight) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS)
    return;
  const HWND hwnd = info.info.win.window;
  follower.window = window;
  follower.areaWidth = areaWidth;
  follower.areaHeight = areaHeight;
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  if (current == FollowingProcedure) return;
  follower.sdlProcedure = current;
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FollowingProcedure));
}

const char* NoDisplayReason() { return nullptr; }

bool IsDisplayDriver(const char* driver) { return driver && std::strcmp(driver, "windows") == 0; }

void WaitForWindowEvents(SDL_Window* /*window*/) { SDL_WaitEvent(nullptr); }

// Reading the messages is what has Wine copy the surface; the events it
// queues wait in SDL's queue for the frame's own read.
void ShowWindowSurfaceNow(SDL_Window* /*window*/) { SDL_PumpEvents(); }

// The density the system last gave the window, or, before it changed one,
// the monitor's the window is on, at the density the desktop is set to (the
// program asks SDL to be aware of each monitor's density). The system moves
// a window to another density when most of it lies on the other monitor,
// which need not be the monitor of its middle that SDL counts it on.
std::optional<double> DesktopDpi(SDL_Window* window) {
  if (follower.dpi > 0 && window && window == follower.window) return follower.dpi;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  float dpi = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0))
    return std::nullopt;
  return dpi;
}

bool WindowSizeInPixels(SDL_Window* window, int& width, int& height) {
  SDL_GetWindowSizeInPixels(window, &width, &height);
  return width > 0 && height > 0;
}

// The window system makes a window fullscreen itself; no manager is asked.
bool CanToggleFullscreen(SDL_Window* /*window*/) { return true; }

void SettleNewRenderer(SDL_Window* /*window*/, const std::function<void()>& presentBlackAndWait) {
  presentBlackAndWait();
  SDL_PumpEvents();
}

void PassOverResizeRaces(SDL_Window* /*window*/) {}

bool TakeRendererError(SDL_Window* /*window*/) { return false; }

void WindowPlace(SDL_Window* window, int& x, int& y) { SDL_GetWindowPosition(window, &x, &y); }

void MoveWindowInside(SDL_Window* window, int x, int y, const WindowBorders& /*borders*/) {
  SDL_SetWindowPosition(window, x, y);
}

bool PointerInsideWindow(SDL_Window* window, int& x, int& y) {
  int screenX = 0, screenY = 0, windowX = 0, windowY = 0, width = 0, height = 0;
  if (!window || !PointerOnScreen(window, screenX, screenY)) return false;
  SDL_GetWindowPosition(window, &windowX, &windowY);
  SDL_GetWindowSize(window, &width, &height);
  x = screenX - windowX;
  y = screenY - windowY;
  return x >= 0 && y >= 0 && x < width && y < height;
}

// SDL measures the frame the system gives a window of this style, shown or
// not.
WindowBorders FrameBorders(SDL_Window* window) {
  WindowBorders borders;
  if (!window ||
      SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0)
    return {};
  return borders;
}

void PlaceHiddenWindow(SDL_Window* window, int x, int y, const WindowBorders& /*borders*/) {
  SDL_SetWindowPosition(window, x, y);
}

void OfferWindowFunctions(SDL_Window* /*window*/, bool /*fullscreen*/) {}

bool PointerOnScreen(SDL_Window* /*window*/, int& x, int& y) {
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

void PutPointerOnScreen(SDL_Window* /*window*/, int x, int y) { SDL_WarpMouseGlobal(x, y); }

}  // namespace platform
