// The one window: SDL video, the window icon, the scene that drawing goes
// into, the first of SDL's renderers that works to show it, and the changes
// the event pump noted, applied at the frame's edge (frame_edge.cpp).
// The window is the drawing area at the desktop's scale, and
// toggles to desktop fullscreen, where the frame is fitted with bars.
#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/draw_target.h"
#include "backend/frame_clock.h"
#include "backend/input_feed.h"
#include "backend/picture_data.h"
#include "core/scene.h"
#include "core/gamepad.h"
#include "rules/screen_scale.h"
#include "sdl/desktop.h"
#include "sdl/gamepads_sdl.h"
#include "sdl/renderer_start.h"
#include "sdl/sdl_draw_target.h"
#include "sdl/sdl_window.h"
#include "sdl/test_switches.h"
#include "platform/system.h"
#include "platform/window.h"

namespace platform {
namespace {

struct WindowState {
  std::string title;
  std::string iconPath;
  SDL_Window* window = nullptr;
  std::unique_ptr<SdlDrawTarget> renderer;
  // SDL's renderers in the order they are tried, the one drawing now among
  // them, and what each one tried before said when it could not draw.
  RendererStart rendererStart;
  // The scene drawing goes into, in front of the renderer.
  std::unique_ptr<Scene> scene;
  // The drawing area's size.
  int areaWidth = 0;
  int areaHeight = 0;
  // The window's own size outside fullscreen (the area times the scale, or
  // less where the screen is smaller than the area), and where it lay when
  // fullscreen was entered, for its return.
  int windowWidth = 0;
  int windowHeight = 0;
  // The desktop's scale, in quarters of 1x, that the window was sized for.
  int quarters = 4;
  std::optional<SDL_Point> placeBeforeFullscreen;
  WindowBorders bordersBeforeFullscreen;
  // What the event pump noted since the last frame's end.
  struct Changes {
    int fullscreenToggles = 0;
    bool sizeChanged = false;
    bool moved = false;
    bool exposed = false;
    bool revealed = false;
    bool displayChanged = false;
    bool targetsReset = false;
    bool deviceReset = false;
  } pending;
  // The frame clock's count when the window opened.
  std::uint64_t framesAtOpen = 0;
};

WindowState window;

void StartVideo() {
  if (const char* reason = NoDisplayReason()) FailStartup(reason);
  // A button held inside the window keeps the pointer reported beyond its
  // edges; this is SDL's default, pinned here because the menu relies on it.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  // The menu scales itself in quarter steps from the monitor's density; on
  // Windows the system would otherwise stretch the window once more (X
  // leaves this to the program anyway, and SDL ignores the hint there).
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // The window's surface, which the software path draws into, is then the
  // system's own (shared memory on X, a GDI section on Windows) and not one
  // more OpenGL texture drawn on the CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A renderer asked for by name (as each is here) batches only when told.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // SDL's default, pinned: on OpenGL's fixed pipeline SDL 2.26 switches
  // texturing off whenever it makes or writes a texture, yet keeps it marked
  // as on, so every picture after one would be drawn white.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_OPENGL_SHADERS, "1", SDL_HINT_OVERRIDE);
  // The menu paces itself; presenting must not wait for the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The click that gives the window back its focus acts, as on Windows; on X
  // SDL would drop it. The focus change itself still clears earlier presses.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    FailStartup(std::string("no display: ") + SDL_GetError());
  // With no display SDL quietly picks its offscreen driver, which would run
  // the menu where nobody can see it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!IsDisplayDriver(driver))
    FailStartup(std::string("no display: video driver \"") + (driver ? driver : "none") + "\"");
}

// Without an icon the desktop's default one shows, which is no reason to stop.
void SetWindowIcon(SDL_Window* sdlWindow) {
  if (window.iconPath.empty()) return;
  const Picture icon = LoadPicture(window.iconPath, 0);
  if (!icon) return;
  Image& image = icon->image;
  const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (surface) SDL_SetWindowIcon(sdlWindow, surface.get());
}

// The window the desktop's scale asks for on the usable part of the display
// the window is on, counted with the frame the window manager puts around
// it: the largest quarter step that fits, or, where not even 1x does (a
// 640 x 480 screen), a smaller window placed inside the usable part.
// Wayland tells no density: 1x there.
WindowPlan PlanOnDisplay(SDL_Window* sdlWindow, int areaWidth, int areaHeight,
                         const WindowBorders& borders) {
  const int display = SDL_GetWindowDisplayIndex(sdlWindow);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
  return PlanWindow(DesktopDpi(sdlWindow), {usable.x, usable.y, usable.w, usable.h}, borders,
                    areaWidth, areaHeight);
}

// Where the window, not yet shown, goes: centred on the display once its
// size changed from the one it was created at (SDL centred it then), or
// where the plan puts a window smaller than the screen.
void PlaceBeforeShowing(const WindowPlan& plan, const WindowBorders& borders, bool resized) {
  if (resized) SDL_SetWindowPosition(window.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  if (plan.placed) PlaceHiddenWindow(window.window, plan.x, plan.y, borders);
}

FrameGeometry MeasureFrame() {
  int width = 0;
  int height = 0;
  if (!WindowSizeInPixels(window.window, width, height)) {
    width = window.windowWidth;
    height = window.windowHeight;
  }
  return FitFrame(width, height, window.areaWidth, window.areaHeight);
}

bool IsFullscreen() {
  return window.window && (SDL_GetWindowFlags(window.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The frame is fitted anew and, when it changed, the next frame is drawn
// whole.
void FollowWindowSize() {
  if (!window.renderer) return;
  const FrameGeometry frame = MeasureFrame();
  if (frame == window.renderer->Frame()) return;
  window.renderer->SetFrame(frame);
  window.scene->ForgetScreen();
}

// The next renderer that can draw, at the window's frame. Ends the program,
// naming what was tried, when none can.
void StartNextRenderer() {
  window.renderer.reset();
  window.renderer = StartRenderer(window.window, window.rendererStart, window.areaWidth,
                                  window.areaHeight, MeasureFrame());
  if (!window.renderer)
    FailStartup("no way to draw in the window (tried " + window.rendererStart.tried + ")");
  window.renderer->SetDesktopScale(window.quarters);
  FollowDensityChanges(window.window, window.areaWidth, window.areaHeight);
  SettleNewRenderer(window.window, [] { window.renderer->PresentBlackAndWait(); });
}

// A renderer that failed part-way gives way to the next; the frame it was
// drawing was not shown, and the next one draws the frame whole.
void FollowRenderer(const WindowState::Changes& changes) {
  if (window.renderer->Broken()) {
    window.rendererStart.tried += (window.rendererStart.tried.empty() ? "" : "; ") +
                                  window.renderer->Name() + ": failed while drawing";
    ++window.rendererStart.at;
    // An OpenGL renderer makes SDL create the system's window again, without
    // what was set on it beside SDL, and shows it where SDL last held it:
    // under a window manager that is the frame's corner, not the inside's,
    // so the window would come back shifted by its borders. It is put back
    // where it lay (fullscreen, SDL makes it fullscreen again itself).
    const bool fullscreen = IsFullscreen();
    SDL_Point place{};
    WindowPlace(window.window, place.x, place.y);
    const WindowBorders borders = FrameBorders(window.window);
    StartNextRenderer();
    window.scene->SetInner(*window.renderer);
    OfferWindowFunctions(window.window, fullscreen);
    if (!fullscreen) MoveWindowInside(window.window, place.x, place.y, borders);
    return;
  }
  const bool surfaceLost = window.renderer->SurfaceLost();
  if (changes.deviceReset) window.renderer->ForgetTextures();
  if (surfaceLost) window.renderer->Remake();
  // The back buffer came back empty (Direct3D 9 resets its device on every
  // change of size), the textures went with the device, or the software
  // path's surface was made again: nothing drawn before counts as shown,
  // and the next frame is drawn whole.
  if (changes.targetsReset || changes.deviceReset || surfaceLost) window.scene->ForgetScreen();
}

// Desktop fullscreen, no change of video mode. Leaving it brings back the
// window at its size, where it lay before, offering only its usual
// functions. Where the desktop cannot answer a request for fullscreen (X
// with no window manager), SDL would wait for an answer that never comes:
// the toggle then does nothing. SDL keeps the pointer's place in the window
// across the change by moving it; the pointer is put back where it was on
// the screen, and the motions the moves make are dropped, as they are no move of the
// player's (the place is read afresh after the change).
void ToggleFullscreen() {
  if (!window.window || !CanToggleFullscreen(window.window)) return;
  int pointerX = 0;
  int pointerY = 0;
  const bool pointerKnown = PointerOnScreen(window.window, pointerX, pointerY);
  const bool enter = !IsFullscreen();
  SDL_Point place{};
  if (enter) {
    WindowPlace(window.window, place.x, place.y);
    window.bordersBeforeFullscreen = FrameBorders(window.window);
    OfferWindowFunctions(window.window, true);
  }
  if (SDL_SetWindowFullscreen(window.window, enter ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    if (enter) OfferWindowFunctions(window.window, false);
    return;
  }
  if (enter) {
    window.placeBeforeFullscreen = place;
  } else {
    OfferWindowFunctions(window.window, false);
    SDL_SetWindowSize(window.window, window.windowWidth, window.windowHeight);
    if (const std::optional<SDL_Point> back = window.placeBeforeFullscreen) {
      MoveWindowInside(window.window, back->x, back->y, window.bordersBeforeFullscreen);
    } else {
      SDL_SetWindowPosition(window.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  if (pointerKnown) {
    PutPointerOnScreen(window.window, pointerX, pointerY);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_MOUSEMOTION);
  }
}

// A window taken to a monitor of another density takes the scale that
// monitor asks for, by the rule it opened with. While fullscreen the frame
// is fitted to the screen anyway; the new scale waits for the window's
// return. True when the window was resized.
bool FollowDisplayScale() {
  WindowBorders borders;
  SDL_GetWindowBordersSize(window.window, &borders.top, &borders.left, &borders.bottom,
                           &borders.right);
  const WindowPlan plan =
      PlanOnDisplay(window.window, window.areaWidth, window.areaHeight, borders);
  if (plan.width == window.windowWidth && plan.height == window.windowHeight) return false;
  window.windowWidth = plan.width;
  window.windowHeight = plan.height;
  // Pictures and text are drawn anew at the new scale.
  window.quarters = plan.quarters;
  window.renderer->SetDesktopScale(plan.quarters);
  window.scene->ForgetScreen();
  if (IsFullscreen()) return false;
  SDL_SetWindowSize(window.window, plan.width, plan.height);
  return true;
}

}  // namespace

// The frame's edge. The event pump runs inside every input query, so in the
// middle of drawing a screen; had it resized the frame, toggled fullscreen
// or shown the window again there, half a frame would have been drawn at
// one size and half at another, or a half-drawn frame shown. The pump notes
// what happened; here, between two frames, it is applied, and the frame just
// drawn is finished at the window's new size.
void ApplyWindowChanges() {
  const WindowState::Changes changes = std::exchange(window.pending, {});
  if (!window.renderer) return;
  const bool toggle = changes.fullscreenToggles % 2 != 0;
  if (toggle) ToggleFullscreen();
  const bool rescaled = changes.displayChanged && FollowDisplayScale();
  // A resize is exposed once the server has made it, which may be after SDL
  // reported the new size.
  const bool resized = toggle || rescaled || changes.sizeChanged;
  if (resized || changes.exposed) FollowWindowSize();
  FollowRenderer(changes);
  // The screen's list is shown again (unless the frame was made anew:
  // nothing is shown then, and the next frame is drawn whole anyway)
  // wherever the window system may not show what was presented before. X
  // does not keep a covered part of the window. A Wayland compositor
  // applies the state of the window's decorations, committed as the window
  // is activated, only with the window's next frame: a frame presented
  // before the activation, and no other after it, would stay black. SDL
  // reports the activation as the focus gained.
  if (changes.exposed || changes.revealed || changes.moved || resized)
    window.scene->ShowAgain();
  if (resized || changes.moved || changes.exposed) FollowPointerAcrossWindowChange();
}

DrawTarget* SceneTarget() { return window.scene.get(); }

void SetAppTitle(const std::string& title) { window.title = title; }

void SetAppIcon(const std::string& path) { window.iconPath = path; }

// Depth, rate and flags are accepted as the program passes them: depth 0 is
// a window on the desktop, the only kind made here, and the rate is held by
// the frame pacing rather than the display.
void OpenWindow(int width, int height, int /*depth*/, int /*rate*/, int /*flags*/) {
  assert(!window.window && "OpenWindow: the window is already open");
  StartVideo();
  StartPumping();
  window.areaWidth = width;
  window.areaHeight = height;
  // Shown only once it has its size, icon and hints, so that neither a task
  // bar nor the window manager ever picks up the window without them.
  window.window = SDL_CreateWindow(window.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_HIDDEN);
  if (!window.window) FailStartup(std::string("cannot open the window: ") + SDL_GetError());
  const WindowBorders borders = FrameBorders(window.window);
  const WindowPlan plan = PlanOnDisplay(window.window, width, height, borders);
  window.windowWidth = plan.width;
  window.windowHeight = plan.height;
  window.quarters = plan.quarters;
  window.placeBeforeFullscreen.reset();
  const bool resized = plan.width != width || plan.height != height;
  if (resized) SDL_SetWindowSize(window.window, plan.width, plan.height);
  // Before anything is set on the window system's own window: an OpenGL
  // renderer makes SDL create that window again.
  PassOverResizeRaces(window.window);
  window.rendererStart = NewRendererStart(window.window);
  StartNextRenderer();
  // Placed only now: the window an OpenGL renderer made again lies where SDL
  // put the window as it was created, centred at the area's size.
  PlaceBeforeShowing(plan, borders, resized);
  SetWindowIcon(window.window);
  OfferWindowFunctions(window.window, false);
  SDL_ShowWindow(window.window);
  SDL_ShowCursor(SDL_ENABLE);
  // Keys are read as keys; no text composition is wanted.
  SDL_StopTextInput();
  window.scene = std::make_unique<Scene>(*window.renderer, width, height);
  window.scene->SetFullRedraw(Switches().fullRedraw);
  window.pending = {};
  window.framesAtOpen = FramesEnded();
  ResetInput();
  ResetPads();
  StartFrameClock();
}

const std::string& AppTitle() { return window.title; }

void NoteWindowChange(WindowChange change) {
  switch (change) {
    case WindowChange::kFullscreenToggle:
      ++window.pending.fullscreenToggles;
      break;
    case WindowChange::kSizeChanged:
      window.pending.sizeChanged = true;
      break;
    case WindowChange::kMoved:
      window.pending.moved = true;
      break;
    case WindowChange::kExposed:
      window.pending.exposed = true;
      break;
    case WindowChange::kRevealed:
      window.pending.revealed = true;
      break;
    case WindowChange::kDisplayChanged:
      window.pending.displayChanged = true;
      break;
    case WindowChange::kTargetsReset:
      window.pending.targetsReset = true;
      break;
    case WindowChange::kDeviceReset:
      window.pending.deviceReset = true;
      break;
  }
}

bool FirstFrameEnded() { return FramesEnded() > window.framesAtOpen; }

void WindowToArea(int windowX, int windowY, int& areaX, int& areaY) {
  const FrameGeometry frame =
      window.renderer ? window.renderer->Frame() : FrameGeometry{};
  if (frame.width <= 0 || frame.height <= 0) {
    areaX = windowX;
    areaY = windowY;
    return;
  }
  areaX = AreaFromWindow(windowX, frame.x, frame.width, window.areaWidth);
  areaY = AreaFromWindow(windowY, frame.y, frame.height, window.areaHeight);
}

SDL_Window* CurrentWindow() { return window.window; }

const char* DisplayDriver() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  return IsDisplayDriver(driver) ? driver : nullptr;
}

void CloseWindow() {
  StopGamepads();
  window.scene.reset();
  window.renderer.reset();
  if (window.window) SDL_DestroyWindow(window.window);
  window.window = nullptr;
}

}  // namespace platform
