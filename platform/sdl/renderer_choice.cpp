// The order of SDL's renderers the window tries (renderer_choice.h).
#include "sdl/renderer_choice.h"

#include <algorithm>
#include <array>
#include <span>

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
  std::vector<std::string> behind;
  if (!requested.empty()) AddOnce(order, requested);
  for (std::string_view name : system == RendererSystem::kWindows
                                   ? std::span<const std::string_view>(kWindowsGpu)
                                   : std::span<const std::string_view>(kOtherGpu))
    AddOnce(GoesBehindSoftware(name, requested, gpuIsCpuRasteriser) ? behind : order, name);
  AddOnce(order, kSoftwareRenderer);
  for (const std::string& name : behind) AddOnce(order, name);
  return order;
}

bool GoesBehindSoftware(std::string_view name, std::string_view requested, bool drawsOnCpu) {
  return drawsOnCpu && name != requested && name != kSoftwareRenderer;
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
