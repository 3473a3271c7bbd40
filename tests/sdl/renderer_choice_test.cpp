// Which of SDL's renderers the window tries, in which order, when the probe
// is asked, where a back end that draws on the CPU goes, and what counts as a
// rasteriser on the CPU.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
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

// Every name of the order, as a start whose every back end fails sees them;
// `probes` counts the questions to the probe.
Order WholeOrder(RendererOrderSoFar& order, bool gpuIsCpuRasteriser, int& probes) {
  Order names;
  for (std::size_t at = 0;; ++at) {
    std::string name = order.At(at, [&] {
      ++probes;
      return gpuIsCpuRasteriser;
    });
    if (name.empty()) return names;
    names.push_back(std::move(name));
  }
}

class RendererOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RendererOrderTest, TriesTheRequestedFirstThenTheSystemsBackEndsEachOnce) {
  const OrderCase& c = GetParam();
  RendererOrderSoFar order(c.system, c.requested);
  int probes = 0;
  EXPECT_EQ(WholeOrder(order, c.gpuIsCpuRasteriser, probes), c.expected);
  EXPECT_EQ(probes, 1) << "the probe is asked once for the whole order";
  EXPECT_TRUE(order.Complete());
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererOrderTest, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

// What each back end does on a machine once made; one not named fails.
enum class Made { kDrawsOnGpu, kDrawsOnCpu };
using Machine = std::map<std::string, Made>;

struct StartCase {
  const char* name;
  RendererSystem system;
  const char* requested;
  bool gpuIsCpuRasteriser;
  Machine machine;
  Order tried;          // each back end made, in turn; the last draws if any does
  const char* drawing;  // empty when none does
  int probes;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

struct Started {
  Order tried;
  std::string drawing;
  int probes = 0;
};

// A window's start on `c.machine`: each back end of the order made in turn
// until one draws and does not give way.
Started Start(const StartCase& c) {
  RendererOrderSoFar order(c.system, c.requested);
  Started started;
  for (std::size_t at = 0;; ++at) {
    const std::string name = order.At(at, [&] {
      ++started.probes;
      return c.gpuIsCpuRasteriser;
    });
    if (name.empty()) return started;
    started.tried.push_back(name);
    const auto made = c.machine.find(name);
    if (made == c.machine.end()) continue;
    if (order.GiveWay(at, [&] { return made->second == Made::kDrawsOnCpu; })) continue;
    started.drawing = name;
    return started;
  }
}

constexpr Made kGpu = Made::kDrawsOnGpu;
constexpr Made kCpu = Made::kDrawsOnCpu;
constexpr RendererSystem kWindows = RendererSystem::kWindows;
constexpr RendererSystem kOther = RendererSystem::kOther;

const StartCase kStarts[] = {
    // Asked for by name: the probe (a Direct3D start under Wine) is spared
    // while that one draws, even when it draws on the CPU.
    {"asked_for_software_draws", kOther, "software", false, {{"software", kGpu}},
     {"software"}, "software", 0},
    {"asked_for_opengl_on_the_cpu_draws", kOther, "opengl", false,
     {{"opengl", kCpu}, {"software", kGpu}}, {"opengl"}, "opengl", 0},
    {"asked_for_direct3d_draws", kWindows, "direct3d", false, {{"direct3d", kGpu}},
     {"direct3d"}, "direct3d", 0},
    // ... and when it fails, the system's order follows without it.
    {"asked_for_one_sdl_lacks", kOther, "no-such-renderer", false,
     {{"opengl", kCpu}, {"opengles2", kCpu}, {"software", kGpu}},
     {"no-such-renderer", "opengl", "opengles2", "software"}, "software", 1},
    {"asked_for_opengl_fails", kOther, "opengl", false, {},
     {"opengl", "opengles2", "software"}, "", 1},
    {"asked_for_direct3d_fails", kWindows, "direct3d", false,
     {{"opengl", kCpu}, {"software", kGpu}},
     {"direct3d", "direct3d11", "opengl", "opengles2", "software"}, "software", 1},
    {"asked_for_software_fails", kOther, "software", false, {{"opengl", kCpu}},
     {"software", "opengl"}, "opengl", 1},
    // A GPU back end found to draw on the CPU gives way while the software
    // path is still to come, and draws when that fails.
    {"opengl_on_the_cpu_gives_way", kOther, "", false,
     {{"opengl", kCpu}, {"opengles2", kGpu}}, {"opengl", "opengles2"}, "opengles2", 1},
    {"opengl_on_the_cpu_after_software_fails", kOther, "", false, {{"opengl", kCpu}},
     {"opengl", "opengles2", "software", "opengl"}, "opengl", 1},
    {"each_giving_way_comes_right_after_software", kOther, "", false,
     {{"opengl", kCpu}, {"opengles2", kCpu}},
     {"opengl", "opengles2", "software", "opengles2"}, "opengles2", 1},
    {"opengl_on_a_gpu_draws", kOther, "", false, {{"opengl", kGpu}, {"software", kGpu}},
     {"opengl"}, "opengl", 1},
    {"without_direct_rendering_software_first", kOther, "", true,
     {{"opengl", kCpu}, {"software", kGpu}}, {"software"}, "software", 1},
    {"without_direct_rendering_software_fails", kOther, "", true, {{"opengl", kCpu}},
     {"software", "opengl"}, "opengl", 1},
    {"basic_render_driver_software_fails", kWindows, "", true, {{"direct3d", kGpu}},
     {"software", "direct3d"}, "direct3d", 1},
    {"windows_direct3d_draws", kWindows, "", false,
     {{"direct3d", kGpu}, {"software", kGpu}}, {"direct3d"}, "direct3d", 1},
    {"nothing_draws", kWindows, "", false, {},
     {"direct3d", "direct3d11", "opengl", "opengles2", "software"}, "", 1},
};

class RendererStartRuleTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(RendererStartRuleTest, TriesInOrderAskingTheProbeOnlyPastTheRequested) {
  const StartCase& c = GetParam();
  const Started started = Start(c);
  EXPECT_EQ(started.tried, c.tried);
  EXPECT_EQ(started.drawing, c.drawing);
  EXPECT_EQ(started.probes, c.probes);
}

INSTANTIATE_TEST_SUITE_P(Cases, RendererStartRuleTest, ::testing::ValuesIn(kStarts),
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
