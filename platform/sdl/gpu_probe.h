// Whether the GPU back ends can be told, before any of them is made, to be a
// rasteriser on the CPU: loading a driver only to read its name would cost
// the very start-up time and memory that drawing on the CPU directly saves.
// One file per system (x11_wayland/, win32/) answers from what the window system
// says of itself; CMake picks the one.
#pragma once

struct SDL_Window;

namespace platform {

// True only when the system is known to draw OpenGL and Direct3D on the CPU
// (X: the server offers no direct rendering at all, neither DRI3 nor DRI2
// nor NVIDIA's own; Windows: the default adapter is Microsoft's Basic Render
// Driver). In doubt (Wayland, no answer), false.
bool GpuKnownToBeCpuRasteriser(SDL_Window* window);

}  // namespace platform
