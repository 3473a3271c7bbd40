// Which of SDL's renderers the window tries, in which order, and what counts
// as a rasteriser on the CPU.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/renderer_choice.h"

namespace platform {
namespace {

using Order = std::vector<std::string>;

struct OrderCase {
  const char* name;
  RendererSystem system;
  const char* requested;
  bool gpuIsCpuRasteriser;
  Order expected;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

const OrderCase kOrders[] = {
    {"windows", RendererSystem::kWindows, "", false,
     {"direct3d", "direct3d11", "opengl", "opengles2", "software"}},
    {"windows_basic_render_driver", RendererSystem::kWindows, "", true,
     {"software", "direct3d", "direct3d11", "opengl", "opengles2"}},
    {"linux", RendererSystem::kOther, "", false, {"opengl", "opengles2", "software"}},
    {"linux_without_direct_rendering", RendererSystem::kOther, "", true,
     {"software", "opengl", "opengles2"}},
    {"asked_for_opengl_without_direct_rendering", RendererSystem::kOther, "opengl", true,
     {"opengl", "software", "opengles2"}},
    {"asked_for_software", RendererSystem::kWindows, "software", false,
     {"software", "direct3d", "direct3d11", "opengl", "opengles2"}},
    {"asked_for_one_sdl_lacks", RendererSystem::kOther, "metal", false,
     {"metal", "opengl", "opengles2", "software"}},
    {"asked_for_direct3d12", RendererSystem::kWindows, "direct3d12", false,
     {"direct3d12", "direct3d", "direct3d11", "opengl", "opengles2", "software"}},
};

class RendererOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RendererOrderTest, TriesTheRequestedFirstThenTheSystemsBackEndsEachOnce) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(RendererOrder(c.system, c.requested, c.gpuIsCpuRasteriser), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererOrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CpuRasteriserTest, OnlyTheKnownCpuRasterisersAreDemoted) {
  for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast",
                          "GDI Generic"})
    EXPECT_TRUE(NamesCpuRasteriser(cpu)) << cpu;
  for (const char* gpu : {"Mesa Intel(R) HD Graphics 3000 (SNB GT2)", "V3D 4.2",
                          "NVIDIA GeForce GTX 470/PCIe/SSE2", "AMD Radeon RX 580", ""})
    EXPECT_FALSE(NamesCpuRasteriser(gpu)) << gpu;
  EXPECT_TRUE(IsBasicRenderDriver(0x1414, 0x008c));
  EXPECT_FALSE(IsBasicRenderDriver(0x1414, 0x0001)) << "another Microsoft adapter";
  EXPECT_FALSE(IsBasicRenderDriver(0x10de, 0x06cd)) << "Wine's adapter on llvmpipe";
}

}  // namespace
}  // namespace platform
