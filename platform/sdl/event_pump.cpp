// The event pump: SDL's events, read at most once per millisecond, fed into
// the input state as key, button, pointer, focus and close messages.
#include <SDL.h>

#include <cstdint>

#include "platform/core/keymap.h"
#include "platform/backend/input_feed.h"
#include "platform/system.h"
#include "platform/sdl/renderer_gl.h"
#include "platform/sdl/sdl_window.h"

namespace platform {
namespace {

struct PumpState {
  std::uint64_t lastPumpMs = ~std::uint64_t{0};
};

PumpState pump;

void OnWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      OnFocusChange();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The server does not keep a covered part of the window; the kept
      // frame repaints it.
      if (GlRenderer* renderer = CurrentRenderer()) renderer->ShowAgain();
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
      if (int key = KeyCodeFromKeysym(event.key.keysym.sym))
        OnKeyDown(key, event.key.repeat != 0);
      break;
    case SDL_KEYUP:
      if (int key = KeyCodeFromKeysym(event.key.keysym.sym)) OnKeyUp(key);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (int button = ButtonFromMouseButton(event.button.button)) OnMouseDown(button);
      break;
    case SDL_MOUSEBUTTONUP:
      if (int button = ButtonFromMouseButton(event.button.button)) OnMouseUp(button);
      break;
    case SDL_MOUSEMOTION:
      OnPointerMoved(event.motion.x, event.motion.y);
      break;
    case SDL_WINDOWEVENT:
      OnWindowEvent(event.window);
      break;
    case SDL_QUIT:
      // Also what SIGINT and SIGTERM become.
      OnCloseRequest();
      break;
    default:
      break;
  }
}

}  // namespace

// Every input query processes the window's messages first, and one pass of
// the menu makes some thirty queries. Asking the X server costs a few system
// calls even when nothing is waiting, so messages are read at most once per
// millisecond of the clock: queries made within the same millisecond answer
// from the same messages, as they would had they been made at once.
void PumpEvents() {
  const std::uint64_t now = NowMs();
  if (now == pump.lastPumpMs) return;
  pump.lastPumpMs = now;
  // One read from the server, then the queue is drained without asking it
  // again (SDL_PollEvent would ask once per event and once more at the end).
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) OnEvent(event);
}

}  // namespace platform
