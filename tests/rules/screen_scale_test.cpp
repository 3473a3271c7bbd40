// The desktop scale, the fitted frame, pointer mapping and damage rectangles
// in frame pixels.
#include "rules/screen_scale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::FitFrame;
using platform::FrameGeometry;
using platform::PixelRect;

constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;

// As the desktop's toolkits read it (strtod): sign and trailing text taken.
TEST(ParseDpi, ReadsTheLeadingNumberAsStrtodDoes) {
  struct Case {
    const char* text;
    std::optional<double> dpi;
  };
  const Case cases[] = {
      {"96", 96},           {"192", 192},          {"144.5", 144.5},
      {" 288 ", 288},       {"\t192\n", 192},      {"+192", 192},
      {"192abc", 192},      {"192dpi", 192},       {"192.5.1", 192.5},
      {"2e2", 200},         {"1e9", 1e9},          {"", std::nullopt},
      {"abc", std::nullopt}, {"+", std::nullopt},   {"+-192", std::nullopt},
      {"-192", std::nullopt}, {"0", std::nullopt},  {"nan", std::nullopt},
      {"inf", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ParseDpi(c.text), c.dpi) << '"' << c.text << '"';
}

// The scale in quarters; the whole scale (the failure box's) is its whole part.
TEST(QuarterScaleForDpi, TakesTheLargestQuarterStepThatFits) {
  struct Case {
    std::optional<double> dpi;
    int usableWidth, usableHeight;
    int quarters;
  };
  const Case cases[] = {
      {std::nullopt, 3840, 2160, 4},
      {96, 3840, 2160, 4},
      {119.9, 3840, 2160, 4},   // just below 125 %
      {120, 3840, 2160, 5},     // 125 %: 1000 x 750
      {143.9, 3840, 2160, 5},
      {144, 3840, 2160, 6},     // 150 %: 1200 x 900
      {168, 3840, 2160, 7},     // 175 %: 1400 x 1050
      {191.9, 3840, 2160, 7},
      {50, 3840, 2160, 4},      // below 1x: still 1x, never less
      {192, 3840, 2160, 8},
      {240, 3840, 2160, 10},
      {288, 3840, 2160, 12},    // 2400 x 1800 fits 3840 x 2160
      {384, 3840, 2160, 14},    // 3.5x is 2800 x 2100; 3.75x would be 2250 rows
      {192, 1600, 1200, 8},     // exactly the usable area
      {192, 1600, 1199, 7},     // a panel takes one row: 175 %
      {192, 1920, 1040, 6},     // 1400 x 1050 one row too tall: 150 %
      {144, 1366, 728, 4},      // a laptop at 150 % whose 900 rows do not fit
      {168, 1920, 1040, 6},     // 175 % does not fit a 1080p screen's usable area
      {144, 1199, 900, 5},      // one column short of 150 %
      {1e9, 3840, 2160, 14},
      {192, 0, 0, 4},           // no usable bounds known: 1x, never less
  };
  for (const Case& c : cases) {
    const auto at = [&] {
      return testing::Message() << "dpi " << c.dpi.value_or(-1) << " on " << c.usableWidth
                                << " x " << c.usableHeight;
    };
    EXPECT_EQ(platform::QuarterScaleForDpi(c.dpi, c.usableWidth, c.usableHeight, kAreaWidth,
                                           kAreaHeight),
              c.quarters)
        << at();
    EXPECT_EQ(platform::ScaleForDpi(c.dpi, c.usableWidth, c.usableHeight, kAreaWidth,
                                    kAreaHeight),
              c.quarters / 4)
        << at();
  }
}

TEST(ScaledSide, RoundsHalvesUp) {
  struct Case {
    int side, quarters, scaled;
  };
  const Case cases[] = {{800, 4, 800},  {800, 5, 1000}, {600, 5, 750},  {800, 6, 1200},
                        {600, 7, 1050}, {600, 8, 1200}, {15, 6, 23},    {13, 5, 16},
                        {2, 5, 3},      {1, 5, 1},      {0, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(platform::ScaledSide(c.side, c.quarters), c.scaled) << c.side << " at " << c.quarters;
}

// A window counts with what the window manager adds around it; one too
// large even at 1x shrinks to the area's shape and is placed on the screen.
TEST(PlanWindow, FitsTheWindowWithItsBordersIntoTheUsableArea) {
  using platform::ScreenRect;
  using platform::WindowBorders;
  using platform::WindowPlan;
  struct Case {
    const char* name;
    std::optional<double> dpi;
    ScreenRect usable;
    WindowBorders borders;
    WindowPlan plan;
  };
  const WindowBorders none{};
  const WindowBorders titled{20, 1, 5, 1};  // a title bar and thin edges
  const Case cases[] = {
      {"ordinary screen", std::nullopt, {0, 0, 1024, 768}, titled, {4, 800, 600}},
      {"2x with room", 192, {0, 0, 3840, 2160}, titled, {8, 1600, 1200}},
      {"2x exactly, no borders", 192, {0, 0, 1600, 1200}, none, {8, 1600, 1200}},
      {"2x under a title bar: 175 %", 192, {0, 0, 1920, 1200}, {44, 0, 0, 0},
       {7, 1400, 1050}},
      {"2x beside thin edges: 175 %", 192, {0, 0, 1601, 1300}, titled, {7, 1400, 1050}},
      {"150 % with room", 144, {0, 0, 1920, 1080}, titled, {6, 1200, 900}},
      {"125 % on a 1366 x 768 laptop", 120, {0, 0, 1366, 728}, titled, {4, 800, 600}},
      {"1x exactly with borders", std::nullopt, {0, 0, 802, 625}, titled, {4, 800, 600}},
      {"640 x 480, no manager", std::nullopt, {0, 0, 640, 480}, none,
       {4, 640, 480, true, 0, 0}},
      {"640 x 480 with a title bar", std::nullopt, {0, 0, 640, 480}, titled,
       {4, 607, 455, true, 16, 20}},
      {"a panel at the top", std::nullopt, {0, 30, 640, 450}, none,
       {4, 600, 450, true, 20, 30}},
      {"a small second monitor", 192, {1920, 0, 640, 480}, none,
       {4, 640, 480, true, 1920, 0}},
      {"no usable area known", 192, {0, 0, 0, 0}, titled, {4, 800, 600}},
  };
  for (const Case& c : cases) {
    const WindowPlan plan =
        platform::PlanWindow(c.dpi, c.usable, c.borders, kAreaWidth, kAreaHeight);
    EXPECT_EQ(plan, c.plan) << c.name << ": " << plan.quarters << "/4 x " << plan.width << " x "
                            << plan.height << (plan.placed ? " placed at " : " unplaced ")
                            << plan.x << ", " << plan.y;
  }
}

// A window given another density takes the plan's size for it, with the
// borders drawn at that density, from the corner the system suggested: a
// rectangle the system scaled linearly (its borders with it) is one pixel
// off at 175 %, and one dragged onto a monitor the scale does not fit keeps
// its corner but not the scale.
TEST(FollowDensity, TakesThePlansSizeFromTheSuggestedCorner) {
  using platform::DensityChange;
  using platform::ScreenRect;
  using platform::WindowBorders;
  struct Case {
    const char* name;
    std::optional<double> dpi;
    ScreenRect suggested;
    ScreenRect usable;
    WindowBorders borders;
    DensityChange change;
  };
  const WindowBorders at96{26, 3, 3, 3};
  const WindowBorders at144{38, 4, 4, 4};
  const WindowBorders at168{45, 5, 5, 5};
  const ScreenRect right{1920, 0, 2560, 1400};  // a second monitor right of the first
  const Case cases[] = {
      {"dragged onto a 150 % monitor, the size answered before", 144, {2420, 200, 1208, 942},
       right, at144, {6, {2420, 200, 1208, 942}}},
      {"dragged onto it with the size kept in pixels", 144, {2420, 200, 806, 642}, right, at144,
       {6, {2420, 200, 1208, 942}}},
      {"its monitor set to 175 %, the rectangle scaled linearly", 168, {100, 100, 1411, 1101},
       {0, 0, 1920, 1160}, at168, {7, {100, 100, 1410, 1100}}},
      {"back onto a 100 % monitor", 96, {300, 40, 1206, 938}, {0, 0, 1920, 1040}, at96,
       {4, {300, 40, 806, 629}}},
      {"onto a 150 % laptop with room for 100 % only", 144, {-1300, 50, 1208, 942},
       {-1366, 0, 1366, 728}, at144, {4, {-1300, 50, 808, 642}}},
      {"onto a 640 x 480 monitor: placed inside it", 96, {-700, 0, 806, 629}, {-640, 0, 640, 480},
       at96, {4, {-624, 0, 607, 480}}},
      {"no density told: 1x", std::nullopt, {10, 20, 1208, 942}, right, at96,
       {4, {10, 20, 806, 629}}},
  };
  for (const Case& c : cases) {
    const DensityChange change =
        platform::FollowDensity(c.dpi, c.suggested, c.usable, c.borders, kAreaWidth, kAreaHeight);
    EXPECT_EQ(change, c.change) << c.name << ": " << change.quarters << "/4, " << change.outer.width
                                << " x " << change.outer.height << " at " << change.outer.x << ", "
                                << change.outer.y;
  }
}

TEST(FitFrame, FillsWholeScalesAndCentresWithBarsOtherwise) {
  struct Case {
    int windowWidth, windowHeight;
    FrameGeometry frame;
  };
  const Case cases[] = {
      {800, 600, {800, 600, 0, 0, 800, 600}},
      {1600, 1200, {1600, 1200, 0, 0, 1600, 1200}},
      {3840, 2160, {3840, 2160, 480, 0, 2880, 2160}},   // s = 3.6
      {1920, 1080, {1920, 1080, 240, 0, 1440, 1080}},   // s = 1.8
      {1366, 768, {1366, 768, 171, 0, 1024, 768}},      // s = 1.28: (1366 - 1024) / 2
      {1280, 1024, {1280, 1024, 0, 32, 1280, 960}},     // s = 1.6, bars above and below
      {1025, 768, {1025, 768, 0, 0, 1024, 768}},        // odd spare column: offset rounds down
      {1000, 1000, {1000, 1000, 0, 125, 1000, 750}},
  };
  for (const Case& c : cases) {
    const FrameGeometry frame = FitFrame(c.windowWidth, c.windowHeight, kAreaWidth, kAreaHeight);
    EXPECT_EQ(frame, c.frame) << c.windowWidth << " x " << c.windowHeight << ": frame at "
                              << frame.x << ", " << frame.y << " size " << frame.width << " x "
                              << frame.height;
    EXPECT_EQ(frame.FillsWindow(), c.frame.x == 0 && c.frame.y == 0 &&
                                       c.frame.width == c.windowWidth &&
                                       c.frame.height == c.windowHeight);
  }
}

TEST(AreaFromWindow, MapsWindowPixelsBackAndBarsOutside) {
  struct Case {
    int window, offset, frame, area;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 800, 800, 0},      {799, 0, 800, 800, 799},  // 1x is the identity
      {-5, 0, 800, 800, -5},    {805, 0, 800, 800, 805},  // a held button's pointer outside
      {0, 0, 1600, 800, 0},     {1, 0, 1600, 800, 0},     // a 2x2 block per drawing pixel
      {2, 0, 1600, 800, 1},     {1599, 0, 1600, 800, 799},
      {-1, 0, 1600, 800, -1},   {1600, 0, 1600, 800, 800},
      {479, 480, 2880, 800, -1},  // the left bar at s = 3.6
      {480, 480, 2880, 800, 0},   {483, 480, 2880, 800, 0},  {484, 480, 2880, 800, 1},
      {3359, 480, 2880, 800, 799},  {3360, 480, 2880, 800, 800},  // the right bar
      {2159, 0, 2160, 600, 599},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::AreaFromWindow(c.window, c.offset, c.frame, c.area), c.expected)
        << "window pixel " << c.window << ", frame at " << c.offset << " size " << c.frame;
  }
}

TEST(FramePixelsOf, RoundsOutwardAndStaysInTheFrame) {
  const FrameGeometry at1x = FitFrame(800, 600, kAreaWidth, kAreaHeight);
  const FrameGeometry at2x = FitFrame(1600, 1200, kAreaWidth, kAreaHeight);
  const FrameGeometry at36 = FitFrame(3840, 2160, kAreaWidth, kAreaHeight);  // 2880 x 2160
  struct Case {
    PixelRect area;
    const FrameGeometry& frame;
    PixelRect pixels;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, at1x, {10, 20, 30, 40}},
      {{0, 0, 800, 600}, at1x, {0, 0, 800, 600}},
      {{10, 20, 30, 40}, at2x, {20, 40, 60, 80}},
      {{0, 0, 800, 600}, at2x, {0, 0, 1600, 1200}},
      {{1, 1, 2, 2}, at36, {3, 3, 8, 8}},  // 3.6 .. 7.2 rounded outward
      {{0, 0, 800, 600}, at36, {0, 0, 2880, 2160}},
      {{799, 599, 800, 600}, at36, {2876, 2156, 2880, 2160}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::FramePixelsOf(c.area, c.frame, kAreaWidth, kAreaHeight), c.pixels)
        << c.area.x0 << "," << c.area.y0 << " .. " << c.area.x1 << "," << c.area.y1
        << " on a " << c.frame.width << " x " << c.frame.height << " frame";
  }
}

}  // namespace
