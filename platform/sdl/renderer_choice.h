// Which of SDL's renderers the window tries, in which order: the GPU back
// ends of the system first, then drawing on the CPU straight into the
// window; a GPU back end known to be a CPU rasteriser itself goes after that,
// since emulating a GPU on the CPU costs several times what drawing there
// directly does. Pure: the probes that tell what the machine has are the
// window's (gpu_probe.h).
#pragma once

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

// SDL renderer names to try, first that works: `requested` (SDL's own
// setting SDL_RENDER_DRIVER, empty when unset) first when given, then the
// system's GPU back ends (Windows: direct3d, direct3d11, opengl, opengles2;
// elsewhere opengl, opengles2) and the software path, with the GPU back ends
// that GoesBehindSoftware when `gpuIsCpuRasteriser` after the software path.
// No name twice.
std::vector<std::string> RendererOrder(RendererSystem system, std::string_view requested,
                                       bool gpuIsCpuRasteriser);

// Whether the back end `name`, drawing on the CPU (`drawsOnCpu`) or not, is
// tried after the software path: a GPU emulated on the CPU costs several
// times what drawing there directly does, unless it was asked for by name.
bool GoesBehindSoftware(std::string_view name, std::string_view requested, bool drawsOnCpu);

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
