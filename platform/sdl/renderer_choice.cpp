// The order of SDL's renderers the window tries (renderer_choice.h).
#include "sdl/renderer_choice.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <span>

namespace platform {
namespace {

// The order grows as it is needed: the requested name stands alone until At is asked past it,
// AddSystemOrder then appends from these lists, best first, and GiveWay may put a name in a second
// time behind the software path.
constexpr std::array<std::string_view, 4> kWindowsGpu = {"direct3d", "direct3d11", "opengl",
                                                         "opengles2"};
constexpr std::array<std::string_view, 2> kOtherGpu = {"opengl", "opengles2"};

// A requested name keeps its place at the front: "opengles2" asked for elsewhere than on Windows
// gives opengles2, opengl, software.
void AddOnce(std::vector<std::string>& order, std::string_view name) {
  if (std::find(order.begin(), order.end(), name) == order.end()) order.emplace_back(name);
}

}  // namespace

RendererOrderSoFar::RendererOrderSoFar(RendererSystem system, std::string_view requested)
    : system_(system) {
  if (!requested.empty()) names_.emplace_back(requested);
}

std::string RendererOrderSoFar::At(std::size_t at,
                                   const std::function<bool()>& gpuIsCpuRasteriser) {
  // Both tests come before the probe is called, so a requested back end that works never pays for
  // it, and `complete_` keeps it from running again once `at` passes the end.
  if (at >= names_.size() && !complete_) AddSystemOrder(gpuIsCpuRasteriser());
  return at < names_.size() ? names_[at] : std::string();
}

bool RendererOrderSoFar::GiveWay(std::size_t at, const std::function<bool()>& drawsOnCpu) {
  assert(at < names_.size() && "GiveWay asked of a back end the order has not reached");
  // Looks only behind `at`, so a back end on its second turn, already past the software path,
  // finds none and stays.
  const auto software = std::find(names_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                                  names_.end(), kSoftwareRenderer);
  // The one requested is tried before the rest is known, so it never finds
  // the software path still to come.
  if (software == names_.end() || !drawsOnCpu()) return false;
  const std::string name = names_[at];
  // With opengl, opengles2, software and `at` 0, the order becomes opengl, opengles2, software,
  // opengl.
  names_.insert(software + 1, name);
  return true;
}

void RendererOrderSoFar::AddSystemOrder(bool gpuIsCpuRasteriser) {
  const auto addGpu = [this] {
    for (std::string_view name : system_ == RendererSystem::kWindows
                                     ? std::span<const std::string_view>(kWindowsGpu)
                                     : std::span<const std::string_view>(kOtherGpu))
      AddOnce(names_, name);
  };
  if (!gpuIsCpuRasteriser) addGpu();
  AddOnce(names_, kSoftwareRenderer);
  if (gpuIsCpuRasteriser) addGpu();
  complete_ = true;
}

bool NamesCpuRasteriser(std::string_view glRenderer) {
  // Matched anywhere in the string, since drivers add details such as versions around the name;
  // case counts.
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
