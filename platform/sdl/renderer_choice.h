// Which of SDL's renderers the window tries, in which order: the GPU back
// ends of the system first, then drawing on the CPU straight into the
// window; a GPU back end known to be a CPU rasteriser itself goes after that,
// since emulating a GPU on the CPU costs several times what drawing there
// directly does. Pure: the probes that tell what the machine has are the
// window's (gpu_probe.h).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The name the window gives its own path of drawing into the window's
// surface on the CPU (SDL's software renderer over the window surface);
// SDL's name for its software renderer, so that SDL_RENDER_DRIVER=software
// asks for it.
inline constexpr std::string_view kSoftwareRenderer = "software";

enum class RendererSystem { kWindows, kOther };

// The SDL renderer names to try, first that works, known only as far as
// they are needed. `requested` (SDL's own setting SDL_RENDER_DRIVER, empty
// when unset) comes first and alone: the rest needs the probe of
// gpu_probe.h, which may cost a driver's start (under Wine, Direct3D's
// whole). Then the system's GPU back ends (Windows: direct3d, direct3d11,
// opengl, opengles2; elsewhere opengl, opengles2) and the software path,
// with the GPU back ends after the software path when the probe says the GPU
// is a rasteriser on the CPU, unless requested. No name twice, but for a
// back end that gives way (GiveWay) and comes again.
class RendererOrderSoFar {
 public:
  RendererOrderSoFar() = default;  // nothing requested, on a system other than Windows
  RendererOrderSoFar(RendererSystem system, std::string_view requested);

  // The name to try at `at` (from 0), empty when the order ends before it.
  // The rest of the order is made when `at` lies past what is known; only
  // then is `gpuIsCpuRasteriser` asked, once for the whole order.
  std::string At(std::size_t at, const std::function<bool()>& gpuIsCpuRasteriser);

  // Whether the back end at `at`, once made, gives way to the software path
  // still to come, to be tried again right after it: when it draws on the
  // CPU (`drawsOnCpu`, asked only then; a GPU emulated there costs several
  // times what drawing there directly does). One asked for by name never does.
  bool GiveWay(std::size_t at, const std::function<bool()>& drawsOnCpu);

  // Whether the system's whole order is known.
  bool Complete() const { return complete_; }

 private:
  void AddSystemOrder(bool gpuIsCpuRasteriser);

  RendererSystem system_ = RendererSystem::kOther;
  std::vector<std::string> names_;
  bool complete_ = false;
};

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that
// runs on the CPU: Mesa's llvmpipe, softpipe or swrast, or Windows' own
// "GDI Generic". Anything else counts as a GPU.
bool NamesCpuRasteriser(std::string_view glRenderer);

// Whether a Direct3D adapter's PCI ids are Microsoft's Basic Render Driver,
// the adapter Windows offers when no GPU driver is installed.
bool IsBasicRenderDriver(unsigned vendorId, unsigned deviceId);

// Whether an SDL renderer name is one of the OpenGL ones, whose renderer
// string can be read once it is made.
bool IsOpenGlRenderer(std::string_view name);

}  // namespace platform
