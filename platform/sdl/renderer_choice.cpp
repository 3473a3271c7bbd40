// The order of SDL's renderers the window tries (renderer_choice.h).
#include "sdl/renderer_choice.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr std::array<std::string_view, 4> kWindowsGpu = {"direct3d", "direct3d11", "opengl",
                                                         "opengles2"};
constexpr std::array<std::string_view, 2> kOtherGpu = {"opengl", "opengles2"};

void AddOnce(std::vector<std::string>& order, std::string_view name) {
  if (std::find(order.begin(), order.end(), name) == order.end()) order.emplace_back(name);
}

}  // namespace

std::vector<std::string> RendererOrder(RendererSystem system, std::string_view requested,
                                       bool gpuIsCpuRasteriser) {
  std::vector<std::string> order;
  if (!requested.empty()) AddOnce(order, requested);
  std::vector<std::string_view> gpu(kOtherGpu.begin(), kOtherGpu.end());
  if (system == RendererSystem::kWindows) gpu.assign(kWindowsGpu.begin(), kWindowsGpu.end());
  if (gpuIsCpuRasteriser) AddOnce(order, kSoftwareRenderer);
  for (std::string_view name : gpu) AddOnce(order, name);
  AddOnce(order, kSoftwareRenderer);
  return order;
}

bool NamesCpuRasteriser(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "GDI Generic"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

bool IsBasicRenderDriver(unsigned vendorId, unsigned deviceId) {
  return vendorId == 0x1414 && deviceId == 0x008c;
}

bool IsOpenGlRenderer(std::string_view name) { return name == "opengl" || name == "opengles2"; }

}  // namespace platform
