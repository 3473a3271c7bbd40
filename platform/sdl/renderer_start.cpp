// Starting SDL's renderers in order (renderer_start.h).
#include "sdl/renderer_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "sdl/renderer_choice.h"
#include "sdl/desktop.h"
#include "sdl/gpu_probe.h"
#include "sdl/test_switches.h"

namespace platform {
namespace {

// SDL's setting SDL_RENDER_DRIVER, empty when unset.
std::string_view Requested() {
  const char* requested = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return requested ? requested : "";
}

RendererSystem ThisSystem() {
  return std::strcmp(SDL_GetPlatform(), "Windows") == 0 ? RendererSystem::kWindows
                                                        : RendererSystem::kOther;
}

// What the order asks of the window's system when it needs the rest.
std::function<bool()> Probe(SDL_Window* window) {
  return [window] { return GpuKnownToBeCpuRasteriser(window); };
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
  start.order = RendererOrderSoFar(ThisSystem(), Requested());
  // The first to try is known from the start; with nothing requested, that
  // asks the probe.
  start.order.At(0, Probe(window));
  return start;
}

std::unique_ptr<SdlDrawTarget> StartRenderer(SDL_Window* window, RendererStart& start,
                                             int areaWidth, int areaHeight,
                                             const FrameGeometry& frame) {
  for (;; ++start.at) {
    const std::string name = start.order.At(start.at, Probe(window));
    if (name.empty()) return nullptr;
    std::string why;
    auto target = Make(window, name, areaWidth, areaHeight, frame, why);
    if (!target) {
      NoteTried(start, name, why);
      continue;
    }
    if (start.order.GiveWay(start.at, [&target] { return DrawsOnTheCpu(*target); })) {
      NoteTried(start, name, "draws on the CPU");
      continue;
    }
    if (Switches().announceRenderer)
      std::fprintf(stderr, "pocket-pastimes: drawing with %s\n", name.c_str());
    return target;
  }
}

}  // namespace platform
