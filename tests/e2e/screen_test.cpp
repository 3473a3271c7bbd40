// The menu screen seen from outside: which buttons darken under the pointer
// and exactly where their test areas lie, the pointer pixel over them, the
// panel's colour and the layers of its shadow.
#include <array>
#include <string>

#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"

namespace e2e {
namespace {

constexpr Rgb kPanelGreen{45, 119, 61};
// A tint follows the pointer within a frame or two; this is only the limit.
constexpr Ms kTintTimeout{2000};

constexpr int kGameCount = 10;

// The panel and its shadow: four layers of black at alpha 38/255, layer i
// the panel's rectangle moved i pixels left and i pixels down.
constexpr int kPanelLeft = 92;
constexpr int kPanelRight = 387;
constexpr int kPanelTop = 140;
constexpr int kPanelBottom = 315;
constexpr int kShadowLayers = 4;
constexpr int kShadowKeep = 255 - 38;

std::uint8_t Scale(std::uint8_t channel, int numerator) {
  return std::uint8_t((channel * numerator + 127) / 255);
}

// What the hovered-button tint (216, 216, 216) makes of an opaque pixel.
Rgb Darkened(Rgb colour) { return {Scale(colour.r, 216), Scale(colour.g, 216), Scale(colour.b, 216)}; }

// How many shadow layers cover a pixel outside the panel (the panel itself
// is opaque over them).
int ShadowLayersAt(int x, int y) {
  int layers = 0;
  for (int i = 1; i <= kShadowLayers; ++i) {
    if (x >= kPanelLeft - i && x <= kPanelRight - i && y >= kPanelTop + i && y <= kPanelBottom + i) {
      ++layers;
    }
  }
  return layers;
}

// The background after `layers` translucent black layers, one blend at a time.
Rgb Shadowed(Rgb colour, int layers) {
  for (int i = 0; i < layers; ++i) {
    colour = {Scale(colour.r, kShadowKeep), Scale(colour.g, kShadowKeep), Scale(colour.b, kShadowKeep)};
  }
  return colour;
}

class ScreenTest : public E2eTest {
 protected:
  // Starts the menu and waits for a frame drawn with the pointer on the
  // background, so nothing is hovered; 0 when that never shows.
  Window StartMenu() {
    StartProgram();
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    const auto shown = PointerShownAt(window, kNeutralX, kNeutralY);
    EXPECT_TRUE(shown);
    return shown ? window : 0;
  }

  // Moves the pointer and waits for the frame that shows the pointer pixel
  // there, exactly under the hot spot. The pointer pixel reads the position
  // afresh after the hover state was computed, so that frame may still wear
  // the tints of the previous position: tints are awaited, not read once.
  ::testing::AssertionResult PointerShownAt(Window window, int x, int y) {
    MovePointer(dpy(), window, x, y);
    return WindowPixelBecomes(window, x, y, kPointerPixel, 0);
  }

  std::array<Rgb, kGameCount> ListBodies(Window window) const {
    std::array<Rgb, kGameCount> bodies;
    for (int i = 0; i < kGameCount; ++i) {
      bodies[i] = WindowPixel(window, kListX + kListBodyDx, ListY(i) + kListBodyDy);
    }
    return bodies;
  }
};

struct ListHoverCase {
  const char* where;
  int x;
  int y;
  int hovered;  // the one darkened button, or -1 for none
};

// Each list button's test area is its picture placed centred at 1 x 1.2:
// x 490..689 and rows (y - 20)..(y + 27), while the button is drawn over
// rows (y - 23)..(y + 22).
const ListHoverCase kListHover[] = {
    {"centre of the first button", 590, 68, 0},
    {"leftmost column of its test area", 490, 68, 0},
    {"one column further left", 489, 68, -1},
    {"rightmost column of its test area", 689, 68, 0},
    {"one column further right", 690, 68, -1},
    {"top row of its test area", 590, 48, 0},
    {"drawn button above its test area", 590, 47, -1},
    {"below the drawn button, inside the stretched test area", 590, 93, 0},
    {"bottom row of its test area", 590, 95, 0},
    {"between the first and second test areas", 590, 96, -1},
    {"between the first and second test areas, lower row", 590, 97, -1},
    {"top row of the second button's test area", 590, 98, 1},
    {"centre of the last button", 590, 518, 9},
    {"bottom row of the last button's test area", 590, 545, 9},
    {"below the list", 590, 546, -1},
};

TEST_F(ScreenTest, ListButtonIsDarkenedOnlyWhileThePointerIsInItsTestArea) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);

  const std::array<Rgb, kGameCount> untinted = ListBodies(window);
  for (int i = 1; i < kGameCount; ++i) {
    ASSERT_TRUE(Near(untinted[i], untinted[0], kTolerance))
        << "every list button is the same picture; button " << i << " shows " << untinted[i]
        << ", button 0 " << untinted[0] << "; screen saved to " << SaveScreenshot("untinted");
  }
  ASSERT_FALSE(Near(Darkened(untinted[0]), untinted[0], kTolerance))
      << "the sampled body pixel is too dark to show the tint";

  for (const ListHoverCase& hover : kListHover) {
    SCOPED_TRACE(std::string(hover.where) + " (" + std::to_string(hover.x) + ", " +
                 std::to_string(hover.y) + ")");
    // The pointer pixel is drawn last, over the list buttons.
    ASSERT_TRUE(PointerShownAt(window, hover.x, hover.y));
    std::array<Rgb, kGameCount> expected;
    for (int i = 0; i < kGameCount; ++i) {
      expected[i] = i == hover.hovered ? Darkened(untinted[i]) : untinted[i];
    }
    std::array<Rgb, kGameCount> bodies;
    const bool allAsExpected = WaitUntil(
        [&] {
          bodies = ListBodies(window);
          for (int i = 0; i < kGameCount; ++i) {
            if (!Near(bodies[i], expected[i], kTolerance)) return false;
          }
          return true;
        },
        kTintTimeout);
    for (int i = 0; i < kGameCount; ++i) {
      EXPECT_TRUE(Near(bodies[i], expected[i], kTolerance))
          << "button " << i << " shows " << bodies[i] << ", expected " << expected[i]
          << (i == hover.hovered ? " (darkened)" : " (untinted)");
    }
    if (!allAsExpected) ADD_FAILURE() << "screen saved to " << SaveScreenshot("list-hover");
  }
}

struct ShareHoverCase {
  const char* where;
  int x;
  int y;
  bool darkened;
};

// The share button is drawn centred on (240, 468) at 75 %, but tested at
// full size centred on (232, 468): x 132..331, rows 448..495.
const ShareHoverCase kShareHover[] = {
    {"inside the drawn button", 240, 470, true},
    {"leftmost column of the test area", 132, 470, true},
    {"one column further left", 131, 470, false},
    {"left of the drawn button, inside the test area", 160, 470, true},
    {"right of the drawn button, rightmost column of the test area", 331, 470, true},
    {"right of the drawn button, past the test area", 332, 470, false},
    {"further right", 335, 470, false},
    {"top row of the test area, above the drawn button", 200, 448, true},
    {"one row higher", 200, 447, false},
    {"bottom row of the test area, below the drawn button", 200, 495, true},
    {"one row lower", 200, 496, false},
};

TEST_F(ScreenTest, ShareButtonIsDarkenedForATestAreaEightPixelsLeftOfTheDrawnButton) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);

  const Rgb untinted = WindowPixel(window, kShareBodyX, kShareBodyY);
  ASSERT_FALSE(Near(Darkened(untinted), untinted, kTolerance))
      << "the sampled body pixel " << untinted << " is too dark to show the tint";

  for (const ShareHoverCase& hover : kShareHover) {
    SCOPED_TRACE(std::string(hover.where) + " (" + std::to_string(hover.x) + ", " +
                 std::to_string(hover.y) + ")");
    ASSERT_TRUE(PointerShownAt(window, hover.x, hover.y));
    const Rgb expected = hover.darkened ? Darkened(untinted) : untinted;
    Rgb body;
    const bool asExpected = WaitUntil(
        [&] {
          body = WindowPixel(window, kShareBodyX, kShareBodyY);
          return Near(body, expected, kTolerance);
        },
        kTintTimeout);
    EXPECT_TRUE(asExpected)
        << "the share button shows " << body << ", expected " << expected
        << (hover.darkened ? " (darkened)" : " (untinted)") << "; screen saved to "
        << SaveScreenshot("share-hover");
  }
}

TEST_F(ScreenTest, PanelIsPlainGreenOverAFourLayerShadowToTheLowerLeft) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const auto splash = LoadPngFile(stage().dir() / "menu/splash1.png");
  ASSERT_TRUE(splash.has_value()) << "the staged menu/splash1.png does not decode";
  ASSERT_EQ(splash->width, kWidth);
  ASSERT_EQ(splash->height, kHeight);

  // Its corners and the frame that the idle panel's picture leaves green.
  const std::pair<int, int> panelPoints[] = {
      {kPanelLeft, kPanelTop}, {kPanelRight, kPanelTop}, {kPanelLeft, kPanelBottom},
      {kPanelRight, kPanelBottom}, {95, 230}, {384, 230}, {240, 143}, {240, 312}};
  for (const auto& [x, y] : panelPoints) {
    EXPECT_TRUE(WindowPixelBecomes(window, x, y, kPanelGreen, kTolerance, Ms(0)));
  }

  // Along the left edge 1 to 4 layers overlap column by column, along the
  // bottom edge row by row; the corners and the far ends have fewer.
  const std::pair<int, int> shadowPoints[] = {
      {87, 200},  {88, 200},  {89, 200},  {90, 200},  {91, 200},  // 0..4 layers
      {200, 316}, {200, 317}, {200, 318}, {200, 319}, {200, 320},  // 4..0 layers
      {91, 141},  {91, 144},  {88, 319},  {386, 316}, {387, 316}};
  for (const auto& [x, y] : shadowPoints) {
    const int layers = ShadowLayersAt(x, y);
    const Rgb expected = Shadowed(splash->At(x, y), layers);
    EXPECT_TRUE(WindowPixelBecomes(window, x, y, expected, kTolerance, Ms(0)))
        << layers << " shadow layer(s) over the background " << splash->At(x, y);
  }
}

}  // namespace
}  // namespace e2e
