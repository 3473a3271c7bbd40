// The program's own failure box on screen: the picture drawn in software
// (core/failure_box.cpp) copied to a plain window's surface. It needs nothing
// from the display but a window, neither fonts nor OpenGL.
#include "sdl/failure_box_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "core/failure_box.h"
#include "rules/screen_scale.h"
#include "sdl/desktop.h"
#include "sdl/sdl_window.h"

namespace platform {
namespace {

using SurfacePointer = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

void Present(SDL_Window* window, SDL_Surface* picture) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr) return;
  SDL_BlitSurface(picture, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(window);
}

bool IsDismissKey(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

bool Dismisses(const SDL_Event& event, Uint32 boxId, const FailureBox& box) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN:
      return IsDismissKey(event.key.keysym.sym);
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID == boxId && event.button.button == SDL_BUTTON_LEFT &&
             box.InButton(event.button.x, event.button.y);
    default:
      return false;
  }
}

// Handles what has come, repaints what the server lost, and sleeps between.
void WaitForDismissal(SDL_Window* window, const FailureBox& box, SDL_Surface* picture) {
  const Uint32 boxId = SDL_GetWindowID(window);
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
      if (Dismisses(event, boxId, box)) return;
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == boxId &&
          event.window.event == SDL_WINDOWEVENT_EXPOSED)
        Present(window, picture);
    }
    WaitForWindowEvents(window);
  }
}

// The whole part of the scale the desktop's density asks for on the display
// the hidden box window is on: the box is drawn in whole pixels (1x up to
// 175 %, 2x from 200 %, 3x from 300 %).
int BoxScale(SDL_Window* window, const Image& image) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  return ScaleForDpi(DesktopDpi(window), usable.w, usable.h, image.width, image.height);
}

}  // namespace

int FailureTextWidthOnScreen() {
  SDL_Window* menu = CurrentWindow();
  const int display = menu ? std::max(SDL_GetWindowDisplayIndex(menu), 0) : 0;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {};
  return FailureTextWidth(usable.w);
}

bool ShowOwnFailureBox(const std::string& title, const std::string& message) {
  const FailureBox drawn = DrawFailureBox(message, FailureTextWidthOnScreen());
  // Left to itself SDL would back the window's surface with an OpenGL
  // renderer, whose context would replace the menu's current one (on the
  // OpenGL back ends). And it
  // drops a click that arrives with the box's focus, which would make OK
  // need two clicks.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, drawn.picture.width,
                                        drawn.picture.height, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return false;
  FailureBox box = ScaleFailureBox(drawn, BoxScale(window, drawn.picture));
  Image& image = box.picture;
  const SurfacePointer picture(
      SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32,
                                         image.width * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (image.width != drawn.picture.width) {
    SDL_SetWindowSize(window, image.width, image.height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  // A window without a surface of its own (Wayland gives SDL none to draw
  // into on the CPU) would never be mapped, and the wait for its OK would
  // last for ever: there is no box to show then.
  if (!picture || SDL_GetWindowSurface(window) == nullptr) {
    SDL_DestroyWindow(window);
    return false;
  }
  SDL_ShowWindow(window);
  Present(window, picture.get());
  WaitForDismissal(window, box, picture.get());
  SDL_DestroyWindow(window);
  return true;
}

}  // namespace platform
