// Starting SDL's renderers in order (renderer_start.h).
#include "sdl/renderer_start.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sdl/renderer_choice.h"
#include "sdl/desktop.h"
#include "sdl/gpu_probe.h"
#include "sdl/test_switches.h"

namespace platform {
namespace {

const char* Requested() {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return requested && *requested ? requested : nullptr;
}

// The system's whole order. The probe may cost a driver's start (Windows
// under Wine brings up its whole Direct3D to answer), so it is asked only
// when this order is needed.
std::vector<std::string> SystemOrder(SDL_Window* window) {
  const char* requested = Requested();
  const RendererSystem system = std::strcmp(SDL_GetPlatform(), "Windows") == 0
                                    ? RendererSystem::kWindows
                                    : RendererSystem::kOther;
  return RendererOrder(system, requested ? requested : "", GpuKnownToBeCpuRasteriser(window));
}

void NoteTried(RendererStart& start, const std::string& name, const std::string& why) {
  start.tried += (start.tried.empty() ? "" : "; ") + name + ": " + why;
}

// Whether an OpenGL back end just made draws on the CPU after all (a
// machine whose server offers direct rendering, but no GPU driver): its
// renderer string says so, read from the context the renderer made current.
bool DrawsOnTheCpu(const SdlDrawTarget& target) {
  if (!IsOpenGlRenderer(target.Name())) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name && NamesCpuRasteriser(reinterpret_cast<const char*>(name));
}

// An OpenGL back end found to draw on the CPU is tried again after the
// software path, by the same rule as the system's order, when that is still
// to come.
bool PutBehindSoftware(RendererStart& start, const SdlDrawTarget& target) {
  const char* requested = Requested();
  const auto software =
      std::find(start.order.begin() + static_cast<std::ptrdiff_t>(start.at) + 1,
                start.order.end(), kSoftwareRenderer);
  if (software == start.order.end() ||
      !GoesBehindSoftware(target.Name(), requested ? requested : "", DrawsOnTheCpu(target)))
    return false;
  start.order.insert(software + 1, target.Name());
  return true;
}

std::unique_ptr<SdlDrawTarget> Make(SDL_Window* window, const std::string& name, int areaWidth,
                                    int areaHeight, const FrameGeometry& frame,
                                    std::string& why) {
  auto target = SdlDrawTarget::Make(window, name, areaWidth, areaHeight, frame, why);
  if (TakeRendererError(window)) {
    target.reset();
    why = "the X server refused its OpenGL context";
  }
  return target;
}

}  // namespace

RendererStart NewRendererStart(SDL_Window* window) {
  RendererStart start;
  if (const char* requested = Requested()) {
    start.order = {requested};
  } else {
    start.order = SystemOrder(window);
    start.orderComplete = true;
  }
  return start;
}

std::unique_ptr<SdlDrawTarget> StartRenderer(SDL_Window* window, RendererStart& start,
                                             int areaWidth, int areaHeight,
                                             const FrameGeometry& frame) {
  for (;; ++start.at) {
    if (start.at >= start.order.size()) {
      if (start.orderComplete) return nullptr;
      for (const std::string& name : SystemOrder(window))
        if (std::find(start.order.begin(), start.order.end(), name) == start.order.end())
          start.order.push_back(name);
      start.orderComplete = true;
      if (start.at >= start.order.size()) return nullptr;
    }
    const std::string name = start.order[start.at];
    std::string why;
    auto target = Make(window, name, areaWidth, areaHeight, frame, why);
    if (!target) {
      NoteTried(start, name, why);
      continue;
    }
    if (PutBehindSoftware(start, *target)) {
      NoteTried(start, name, "draws on the CPU");
      continue;
    }
    if (Switches().announceRenderer)
      std::fprintf(stderr, "pocket-pastimes: drawing with %s\n", name.c_str());
    return target;
  }
}

}  // namespace platform
