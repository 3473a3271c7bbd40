// The event pump: SDL's events, read once per frame, fed into
// the input state as key, button, pointer, focus and close messages, and the
// game controllers' events into the merged pad state.
#include <SDL.h>

#include <cstdint>

#include "backend/frame_clock.h"
#include "backend/input_feed.h"
#include "core/gamepad.h"
#include "sdl/desktop.h"
#include "sdl/gamepads_sdl.h"
#include "sdl/keymap_sdl.h"
#include "sdl/sdl_window.h"
#include "platform/system.h"

namespace platform {
namespace {

// Past this long without a frame's end the messages are read again anyway.
constexpr std::uint64_t kPumpIntervalOutsideFramesMs = 16;

struct PumpState {
  std::uint64_t lastPumpMs = 0;
  std::uint64_t lastPumpFrame = ~std::uint64_t{0};
  // Where the pointer was on the screen when the window opened, and whether
  // it has moved since.
  int startPointerX = 0;
  int startPointerY = 0;
  bool pointerHasMoved = false;
};

PumpState pump;

bool LayoutHasKeyFor(int keysym) {
  return SDL_GetScancodeFromKey(keysym) != SDL_SCANCODE_UNKNOWN;
}

int KeyCodeOf(const SDL_Keysym& key) {
  return ProgramKeyCode(KeyPressFromSdl(key), LayoutHasKeyFor);
}

// SDL reports a window that appears under a resting pointer with a motion to
// the pointer's place; the pointer has not moved, so the position must stay
// (0, 0). A motion to the screen point where the pointer rested when the
// window opened is that report. (SDL's own global pointer position is no
// help: it is cached, and a warped pointer does not refresh it.)
bool PointerHasMovedSinceOpening(const SDL_MouseMotionEvent& motion) {
  if (pump.pointerHasMoved) return true;
  int windowX = 0;
  int windowY = 0;
  if (SDL_Window* window = CurrentWindow()) SDL_GetWindowPosition(window, &windowX, &windowY);
  pump.pointerHasMoved =
      motion.x + windowX != pump.startPointerX || motion.y + windowY != pump.startPointerY;
  return pump.pointerHasMoved;
}

// SDL reports the pointer leaving the window with a motion to the point where
// it crossed the edge, clamped to the window, right before the leave event.
// With no button held the position is the last one inside, so that motion is
// passed over. (With a button held the pointer is followed outside.)
bool IsReportOfLeaving(const SDL_MouseMotionEvent& motion) {
  if (motion.state != 0) return false;
  SDL_Event next;
  return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
         next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE;
}

void OnMotion(const SDL_MouseMotionEvent& motion) {
  if (IsReportOfLeaving(motion) || !PointerHasMovedSinceOpening(motion)) return;
  int x = 0;
  int y = 0;
  WindowToArea(motion.x, motion.y, x, y);
  OnPointerMoved(x, y);
}

// The fullscreen keys belong to the window: the program never sees them,
// so Alt+Return does not count as Return.
bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
  return TogglesFullscreen(KeyPressFromSdl(key.keysym));
}

// Changes of the window are only noted here; the frame's end applies them.
void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      NoteWindowChange(WindowChange::kRevealed);
      OnFocusChange();
      ResetPads();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      OnFocusChange();
      ResetPads();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      NoteWindowChange(WindowChange::kRevealed);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      NoteWindowChange(WindowChange::kSizeChanged);
      break;
    case SDL_WINDOWEVENT_MOVED:
      NoteWindowChange(WindowChange::kMoved);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      NoteWindowChange(WindowChange::kExposed);
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      NoteWindowChange(WindowChange::kDisplayChanged);
      break;
    default:
      // A close from the window manager is counted by the SDL_QUIT that
      // follows it, so that one close is one request.
      break;
  }
}

void OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (IsFullscreenKey(event.key)) {
        if (!event.key.repeat) NoteWindowChange(WindowChange::kFullscreenToggle);
        break;
      }
      if (int key = KeyCodeOf(event.key.keysym)) OnKeyDown(key, event.key.repeat != 0);
      break;
    case SDL_KEYUP:
      if (IsFullscreenKey(event.key)) break;
      if (int key = KeyCodeOf(event.key.keysym)) OnKeyUp(key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (int button = ButtonFromMouseButton(event.button.button)) OnMouseDown(button);
      break;
    case SDL_MOUSEBUTTONUP:
      if (int button = ButtonFromMouseButton(event.button.button)) OnMouseUp(button);
      break;
    case SDL_MOUSEMOTION:
      OnMotion(event.motion);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      NoteWindowChange(WindowChange::kTargetsReset);
      break;
    case SDL_RENDER_DEVICE_RESET:
      NoteWindowChange(WindowChange::kDeviceReset);
      break;
    case SDL_QUIT:
      // Also what SIGINT and SIGTERM become.
      OnCloseRequest();
      break;
    default:
      OnControllerEvent(event);
      break;
  }
}

}  // namespace

void StartPumping() {
  pump = PumpState{};
  SDL_GetGlobalMouseState(&pump.startPointerX, &pump.startPointerY);
}

// Every input query processes the window's messages first, and one pass of
// the menu makes some thirty queries. Asking the window system costs system
// calls even when nothing is waiting (on Windows a round trip to the system's
// message server too), so messages are read once per frame, at the first
// query after a frame's end: a pass's input step and its drawing answer from
// the same messages, as they would had they been made at once. Outside the
// frame loop (before the first frame ends, say) they are read again once a
// frame's time has passed. Without a window there is nothing to read.
void PumpEvents() {
  if (!CurrentWindow()) return;
  const std::uint64_t now = NowMs();
  const std::uint64_t frame = FramesEnded();
  if (frame == pump.lastPumpFrame && now - pump.lastPumpMs < kPumpIntervalOutsideFramesMs) return;
  pump.lastPumpFrame = frame;
  pump.lastPumpMs = now;
  // SDL's controller support takes some 3 ms to start: the first frame does
  // not wait for it. Pads already plugged in then arrive as if plugged in.
  if (FirstFrameEnded()) StartGamepads();
  UpdateGamepads(now);
  // One read from the server, then the queue is drained without asking it
  // again (SDL_PollEvent would ask once per event and once more at the end).
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) OnEvent(event);
  UpdatePadRepeats();
}

// X reports no motion when the window moves or changes size under a resting
// pointer (entering or leaving fullscreen, say), though the pointer now lies
// elsewhere in it: its place is read from the server instead. Before the
// pointer's first move it stays at the origin; outside the window, or over
// another window in front of it (SDL then has no pointer focus), it keeps
// its last place inside.
void FollowPointerAcrossWindowChange() {
  SDL_Window* window = CurrentWindow();
  int windowX = 0;
  int windowY = 0;
  if (!pump.pointerHasMoved || !window || SDL_GetMouseFocus() != window ||
      !PointerInsideWindow(window, windowX, windowY))
    return;
  int x = 0;
  int y = 0;
  WindowToArea(windowX, windowY, x, y);
  OnPointerPlaced(x, y);
}

}  // namespace platform
