// Gamepads through SDL's game controller API: the pads are opened as they are
// plugged in, closed as they are pulled out, and their buttons and left stick
// reported to the merged pad state (platform/core/gamepad.h).
#pragma once

#include <cstdint>

union SDL_Event;

namespace platform {

// Starts SDL's game controller support, with its built-in mappings and any
// the user gives in SDL_GAMECONTROLLERCONFIG; does nothing once started (or
// once failed: the menu then simply sees no pads). Pads already plugged in
// arrive as device-added events.
void StartGamepads();

// Asks the pads for news (buttons, sticks, pads plugged in or pulled out) at
// most every few milliseconds of the clock: often enough for any press, and
// an idle menu does not ask the devices on every pass. The news arrives as
// events.
void UpdateGamepads(std::uint64_t nowMs);

// Handles a controller event; false for any other event.
bool OnControllerEvent(const SDL_Event& event);

// Closes every open pad.
void StopGamepads();

}  // namespace platform
