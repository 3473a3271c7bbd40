// The open game controllers, by SDL's instance id, and the translation of
// their events into the merged pad state.
#include "sdl/gamepads_sdl.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/gamepad.h"
#include "sdl/keymap_sdl.h"
#include "sdl/sdl_window.h"

namespace platform {
namespace {

using ControllerHandle = std::unique_ptr<SDL_GameController, void (*)(SDL_GameController*)>;

struct OpenPad {
  SDL_JoystickID id;
  ControllerHandle controller;
};

// SDL would otherwise look at every device on each event pump. With no pad
// open only a pad being plugged in can be news, and that may wait a little.
constexpr std::uint64_t kPadPollIntervalMs = 8;
constexpr std::uint64_t kPlugPollIntervalMs = 100;

struct GamepadsState {
  bool tried = false;
  bool started = false;
  std::uint64_t lastPollMs = 0;
  std::vector<OpenPad> pads;
};

GamepadsState gamepads;

// A device index is only good until the next event; the instance id names
// the pad from here on.
void OpenPadAt(int deviceIndex) {
  ControllerHandle controller(SDL_GameControllerOpen(deviceIndex), SDL_GameControllerClose);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  for (const OpenPad& pad : gamepads.pads) {
    if (pad.id == id) return;  // reported twice; already open
  }
  gamepads.pads.push_back(OpenPad{id, std::move(controller)});
}

void ClosePad(SDL_JoystickID id) {
  OnPadRemoved(id);
  std::erase_if(gamepads.pads, [id](const OpenPad& pad) { return pad.id == id; });
}

void OnAxis(const SDL_ControllerAxisEvent& event) {
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTX) OnPadStick(event.which, 0, event.value);
  if (event.axis == SDL_CONTROLLER_AXIS_LEFTY) OnPadStick(event.which, 1, event.value);
}

}  // namespace

void StartGamepads() {
  if (gamepads.tried) return;
  gamepads.tried = true;
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  gamepads.started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void UpdateGamepads(std::uint64_t nowMs) {
  const std::uint64_t interval = gamepads.pads.empty() ? kPlugPollIntervalMs : kPadPollIntervalMs;
  if (!gamepads.started || nowMs - gamepads.lastPollMs < interval) return;
  gamepads.lastPollMs = nowMs;
  SDL_GameControllerUpdate();
}

bool OnControllerEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenPadAt(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      // Start toggles fullscreen, a matter for the window, not the menu.
      if (ButtonTogglesFullscreen(event.cbutton.button)) {
        NoteWindowChange(WindowChange::kFullscreenToggle);
        return true;
      }
      [[fallthrough]];
    case SDL_CONTROLLERBUTTONUP:
      OnPadButton(event.cbutton.which, PadCodeFromControllerButton(event.cbutton.button),
                  event.cbutton.state == SDL_PRESSED);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      OnAxis(event.caxis);
      return true;
    default:
      return false;
  }
}

void StopGamepads() {
  for (const OpenPad& pad : gamepads.pads) OnPadRemoved(pad.id);
  gamepads.pads.clear();
  if (gamepads.started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  gamepads.started = false;
  gamepads.tried = false;
}

}  // namespace platform
