// The menu at the desktop's scale, seen from outside: the window's size for
// each Xft.dpi and screen, and at a scale of 2 the pixels that matter (the
// 2x art, the panel, a hovered button, the pointer block, sharp text) and
// clicks at twice the positions selecting and launching as at 1x.
#include <algorithm>
#include <functional>
#include <tuple>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/text_layout.h"
#include "platform/font.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/scaled_text.h"

namespace e2e {
namespace {

constexpr Ms kTintTimeout{2000};

// ---- The scale rule -------------------------------------------------------

struct ScaleCase {
  const char* name;
  ScreenSize screen;
  const char* dpi;  // Xft.dpi as set with xrdb; null: not set at all
  int quarters;     // the window's scale in quarters of 1x
  // Every back end puts the window where the software path does, the GPU
  // ones too (SDL's OpenGL renderers make the window again), and after a
  // fall part-way to the next.
  BackEndRun backEnd = {};
  bool windowManager = false;
};

const ScaleCase kScaleCases[] = {
    {"NoXftDpi", kBigScreen, nullptr, 4},
    {"Dpi96", kBigScreen, "96", 4},
    {"Dpi119BelowTheFirstStep", kBigScreen, "119", 4},
    {"Dpi120", kBigScreen, "120", 5},
    {"Dpi143RoundsDownTo125", kBigScreen, "143", 5},
    {"Dpi144", kBigScreen, "144", 6},
    {"Dpi168", kBigScreen, "168", 7},
    {"Dpi191", kBigScreen, "191", 7},
    {"Dpi192", kBigScreen, "192", 8},
    {"Dpi288", kBigScreen, "288", 12},
    {"Dpi384LoweredTo350Since2400RowsDoNotFit", kBigScreen, "384", 14},
    {"Dpi192On1920x1200FitsExactly", {1920, 1200}, "192", 8},
    {"Dpi192On1600x1199OneRowShort", {1600, 1199}, "192", 7},
    {"Dpi192On1024x768", {1024, 768}, "192", 5},
    {"Dpi144On1366x768", {1366, 768}, "144", 5},
    {"DpiNotANumber", kBigScreen, "large", 4},
    {"Dpi192Software", kBigScreen, "192", 8, {"software"}},
    {"Dpi192OpenGl", kBigScreen, "192", 8, {"opengl"}},
    {"Dpi192OpenGlEs2", kBigScreen, "192", 8, {"opengles2"}},
    {"Dpi288OpenGl", kBigScreen, "288", 12, {"opengl"}},
    {"Dpi288OpenGlEs2", kBigScreen, "288", 12, {"opengles2"}},
    {"Dpi144OpenGl", kBigScreen, "144", 6, {"opengl"}},
    {"Dpi144OpenGlEs2", kBigScreen, "144", 6, {"opengles2"}},
    {"Dpi192OpenGlFallingToSoftware", kBigScreen, "192", 8, {"opengl", "software"}},
    {"Dpi192SoftwareFallingToOpenGl", kBigScreen, "192", 8, {"software", "opengl"}},
    {"Dpi192OpenboxSoftware", kBigScreen, "192", 8, {"software"}, true},
    {"Dpi192OpenboxOpenGl", kBigScreen, "192", 8, {"opengl"}, true},
    {"Dpi192OpenboxOpenGlEs2", kBigScreen, "192", 8, {"opengles2"}, true},
    {"Dpi192OpenboxOpenGlFallingToSoftware", kBigScreen, "192", 8, {"opengl", "software"}, true},
    {"Dpi192OpenboxSoftwareFallingToOpenGl", kBigScreen, "192", 8, {"software", "opengl"}, true},
    {"Dpi168OpenboxOpenGl", kBigScreen, "168", 7, {"opengl"}, true},
};

void PrintTo(const ScaleCase& scale, std::ostream* out) { *out << scale.name; }

class DesktopScaleTest : public E2eTest, public ::testing::WithParamInterface<ScaleCase> {
 protected:
  ScreenSize XvfbScreen() const override { return GetParam().screen; }
};

TEST_P(DesktopScaleTest, WindowIsTheLargestQuarterScaleThatFitsFixedAndCentred) {
  const ScaleCase& scale = GetParam();
  if (scale.dpi != nullptr) {
    ASSERT_NO_FATAL_FAILURE(SetXftDpi(scale.dpi));
  }
  if (scale.windowManager) {
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }
  ProgramOptions options = DefaultOptions();
  AskForBackEnd(stage(), options, scale.backEnd);
  StartProgram(options);
  const Ms timeout = scale.windowManager ? kFirstManagedWindowTimeout : MenuWindowTimeout();
  if (scale.backEnd.renderer != nullptr) {
    // After a fall the window is a new one: it is looked for once the next
    // back end draws in it.
    ASSERT_TRUE(AwaitDrawingWith(scale.backEnd.drawing(), timeout));
    ASSERT_TRUE(DrewWith(scale.backEnd.renderer));
  }
  const Window window = WaitForMenuWindow(timeout);
  ASSERT_NE(window, 0u);

  const FramePlacement frameAtScale = FramePlacement::AtQuarters(scale.quarters);
  const int width = frameAtScale.width, height = frameAtScale.height;
  Geometry expected, seen;
  FrameExtents frame;
  WaitUntil(
      [&] {
        frame = FrameExtentsOf(dpy(), window);
        expected = CentredWindow(scale.screen, width, height, frame);
        seen = ClientGeometry(dpy(), window);
        return SamePlace(seen, expected) && (!scale.windowManager || frame.top > 0);
      },
      Ms(3000));
  EXPECT_EQ(seen.width, expected.width);
  EXPECT_EQ(seen.height, expected.height);
  EXPECT_EQ(seen.x, expected.x) << "centred";
  EXPECT_EQ(seen.y, expected.y) << "centred";
  if (scale.windowManager) {
    EXPECT_GT(frame.top, 0) << "openbox gives the window a title bar";
  }
  const SizeHints hints = NormalHints(dpy(), window);
  const std::pair size{expected.width, expected.height};
  EXPECT_EQ(hints.min, size) << "the size is fixed";
  EXPECT_EQ(hints.max, size) << "the size is fixed";
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 1600 x 1200 fills a 1920 x 1200 screen's height exactly; under a window
// manager's title bar it would reach below the screen's edge, so the window
// opens at the next quarter step down, 175 %, its frame on the screen.
class TitleBarScaleTest : public E2eTest {
 protected:
  ScreenSize XvfbScreen() const override { return {1920, 1200}; }
};

TEST_F(TitleBarScaleTest, ScaleCountsTheWindowManagersFrame) {
  ASSERT_NO_FATAL_FAILURE(SetXftDpi("192"));
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  StartProgram();
  const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
  ASSERT_NE(window, 0u);
  std::vector<long> borders;
  ASSERT_TRUE(WaitUntil(
      [&] {
        borders = WindowProperty32(dpy(), window, "_NET_FRAME_EXTENTS", "CARDINAL");
        return borders.size() == 4;
      },
      Ms(5000)));
  ASSERT_GT(borders[2], 0) << "openbox gives the window a title bar";
  const Geometry seen = ClientGeometry(dpy(), window);
  EXPECT_EQ(seen.width, 1400);
  EXPECT_EQ(seen.height, 1050);
  EXPECT_GE(seen.y - borders[2], 0);
  EXPECT_LE(seen.y + seen.height + borders[3], 1200) << "the window's bottom below the screen";
}

// ---- Scale 2 on a 3840 x 2160 screen --------------------------------------

// The panel: x 92..387, y 140..315 at 1x; its corners and the frame that the
// idle panel's picture leaves green.
constexpr Rgb kPanelGreen{45, 119, 61};
const std::pair<int, int> kPanelPoints[] = {{92, 140}, {387, 140}, {92, 315}, {387, 315},
                                            {95, 230}, {384, 230}, {240, 143}, {240, 312}};
// Just outside the panel's top-left corner, where no shadow layer reaches.
constexpr int kBeyondPanelX = 91;
constexpr int kBeyondPanelY = 140;

// Background spots clear of everything drawn over it: the lamp post, the
// tent, the moon, the wheel's hub, the meadow, the corners.
const std::pair<int, int> kBackgroundSpots[] = {{38, 450},  {440, 300}, {750, 60}, {752, 213},
                                                {450, 560}, {2, 2},     {797, 597}};

// The logical pixels of the bare background where the 2x art differs most
// from the 1x picture stretched: only drawing the art itself shows there.
std::vector<std::pair<int, int>> WhereTheArtIsItsOwn(const RgbImage& art, const RgbImage& stretched,
                                                     std::size_t count) {
  std::vector<std::tuple<int, int, int>> differences;  // (difference, x, y)
  for (const Area& area : kBareBackground) {
    for (int y = area.top; y <= area.bottom; ++y) {
      for (int x = area.left; x <= area.right; ++x) {
        int worst = 0;
        for (int d = 0; d < 4; ++d) {
          const Rgb a = art.At(2 * x + d % 2, 2 * y + d / 2);
          const Rgb b = stretched.At(2 * x + d % 2, 2 * y + d / 2);
          worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        differences.emplace_back(worst, x, y);
      }
    }
  }
  std::partial_sort(differences.begin(), differences.begin() + count, differences.end(),
                    std::greater<>());
  std::vector<std::pair<int, int>> spots;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::get<0>(differences[i]) > 24) spots.emplace_back(std::get<1>(differences[i]), std::get<2>(differences[i]));
  }
  return spots;
}

// The panel's centre row.
constexpr int kPanelY = 228;

class DoubleScaleTest : public DoubleDensityTest {
 protected:
  // Starts the menu and waits for a 1600 x 1200 window with the pointer
  // block drawn on the background; 0 when that never shows.
  Window StartMenu() {
    StartProgram(ProbeOptions());
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    Geometry geometry;
    WaitUntil(
        [&] {
          geometry = ClientGeometry(dpy(), window);
          return geometry.width == kScale * kWidth && geometry.height == kScale * kHeight;
        },
        Ms(3000));
    EXPECT_EQ(geometry.width, kScale * kWidth) << "Xft.dpi 192 asks for a scale of 2";
    EXPECT_EQ(geometry.height, kScale * kHeight) << "Xft.dpi 192 asks for a scale of 2";
    if (geometry.width != kScale * kWidth || geometry.height != kScale * kHeight) return 0;
    const auto shown = PointerShownAt(window, kNeutralX, kNeutralY);
    EXPECT_TRUE(shown);
    return shown ? window : 0;
  }

  // Moves the pointer onto the middle of logical pixel (x, y) and waits for
  // the frame that shows the pointer block there. That frame may still wear
  // the tints of the previous position: tints are awaited, not read once.
  ::testing::AssertionResult PointerShownAt(Window window, int x, int y) {
    MovePointer(dpy(), window, kScale * x + kScale / 2, kScale * y + kScale / 2);
    return WindowPixelBecomes(window, kScale * x, kScale * y, kPointerPixel, 0);
  }

  // Every pixel of logical pixel (x, y)'s 2 x 2 block becomes what `expected`
  // gives for its window position.
  template <typename Expected>
  ::testing::AssertionResult BlockBecomes(Window window, int x, int y, Expected expected,
                                          Ms timeout = Ms(3000)) const {
    for (int dy = 0; dy < kScale; ++dy) {
      for (int dx = 0; dx < kScale; ++dx) {
        const int wx = kScale * x + dx, wy = kScale * y + dy;
        auto result = WindowPixelBecomes(window, wx, wy, expected(wx, wy), kTolerance, timeout);
        if (!result) return result << " (logical pixel " << x << ", " << y << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::optional<DoubledPicture> Doubled(const fs::path& relative) const {
    auto picture = LoadDoubled(stage().dir() / "menu", relative);
    EXPECT_TRUE(picture.has_value()) << "menu/" << relative << " does not decode";
    if (picture && !picture->fromArt) {
      std::cout << "note: no usable menu/2x/" << relative.string()
                << "; comparing with the 1x picture sampled bilinearly\n";
    }
    return picture;
  }

  // The doubled picture's pixel at window (wx, wy) for a picture centred on
  // the panel.
  static Rgb PanelPictureAt(const DoubledPicture& picture, int wx, int wy) {
    const int left = kScale * kPanelX - picture.image.width / 2;
    const int top = kScale * kPanelY - picture.image.height / 2;
    return picture.image.At(wx - left, wy - top);
  }

  ::testing::AssertionResult PanelShows(Window window, const fs::path& relative) {
    const auto picture = Doubled(relative);
    if (!picture) return ::testing::AssertionFailure() << relative << " does not decode";
    return BlockBecomes(window, kProbeX, kProbeY,
                        [&](int wx, int wy) { return PanelPictureAt(*picture, wx, wy); });
  }

};

TEST_F(DoubleScaleTest, WindowShowsTheDoubleSizeArtPanelAndPointerBlock) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const Geometry geometry = ClientGeometry(dpy(), window);
  EXPECT_EQ(geometry.x, (kBigScreen.width - kScale * kWidth) / 2) << "centred";
  EXPECT_EQ(geometry.y, (kBigScreen.height - kScale * kHeight) / 2) << "centred";

  const auto splash = Doubled("splash1.png");
  ASSERT_TRUE(splash.has_value());
  ASSERT_EQ(splash->image.width, kScale * kWidth);
  const auto background = [&](int wx, int wy) { return splash->image.At(wx, wy); };
  for (const auto& [x, y] : kBackgroundSpots) {
    EXPECT_TRUE(BlockBecomes(window, x, y, background)) << "the background";
  }
  if (splash->fromArt) {
    const auto single = LoadPngFile(stage().dir() / "menu/splash1.png");
    ASSERT_TRUE(single.has_value());
    const auto own = WhereTheArtIsItsOwn(splash->image, BilinearDouble(*single), 8);
    EXPECT_EQ(own.size(), 8u) << "menu/2x/splash1.png is the 1x picture stretched";
    for (const auto& [x, y] : own) {
      EXPECT_TRUE(BlockBecomes(window, x, y, background)) << "the 2x art, not the 1x picture stretched";
    }
  }

  const auto green = [](int, int) { return kPanelGreen; };
  for (const auto& [x, y] : kPanelPoints) EXPECT_TRUE(BlockBecomes(window, x, y, green)) << "the panel";
  EXPECT_TRUE(BlockBecomes(window, kBeyondPanelX, kBeyondPanelY, background))
      << "the panel ends on a logical pixel's edge";

  // The pointer block covers exactly the logical pixel under the pointer.
  const int bx = kScale * kNeutralX, by = kScale * kNeutralY;
  EXPECT_TRUE(BlockBecomes(window, kNeutralX, kNeutralY, [](int, int) { return kPointerPixel; }));
  const std::pair<int, int> beside[] = {{bx - 1, by}, {bx + 2, by + 1}, {bx, by - 1}, {bx + 1, by + 2}};
  for (const auto& [wx, wy] : beside) {
    EXPECT_TRUE(WindowPixelBecomes(window, wx, wy, splash->image.At(wx, wy), kTolerance, Ms(0)))
        << "beside the pointer block";
  }
}

struct HoverCase {
  const char* where;
  int x;  // window pixels
  int y;
  int hovered;  // the one darkened button, or -1 for none
};

// Window pixel (x, y) is logical (x / 2, y / 2): the test areas' edges at 1x
// (x 490..689, rows 48..95 for the first button) fall between two window
// columns or rows.
const HoverCase kDoubleHover[] = {
    {"centre of the first button", 1180, 136, 0},
    {"leftmost window column of its test area", 980, 136, 0},
    {"one column further left", 979, 136, -1},
    {"rightmost window column of its test area", 1379, 136, 0},
    {"one column further right", 1380, 136, -1},
    {"top window row of its test area", 1180, 96, 0},
    {"one row higher", 1180, 95, -1},
    {"bottom window row of its test area", 1180, 191, 0},
    {"between the first and second test areas", 1180, 192, -1},
    {"centre of the last button", 1180, 1036, 9},
};

TEST_F(DoubleScaleTest, ListButtonsDarkenForTheLogicalPixelUnderThePointer) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const auto bodyOf = [&](int index) {
    return std::pair{kScale * (kListX + kListBodyDx), kScale * (ListY(index) + kListBodyDy)};
  };
  std::vector<Rgb> untinted;
  for (int i = 0; i < 10; ++i) untinted.push_back(WindowPixel(window, bodyOf(i).first, bodyOf(i).second));
  ASSERT_FALSE(Near(Darkened(untinted[0]), untinted[0], kTolerance)) << "too dark to show the tint";

  for (const HoverCase& hover : kDoubleHover) {
    SCOPED_TRACE(std::string(hover.where) + " (" + std::to_string(hover.x) + ", " +
                 std::to_string(hover.y) + ")");
    MovePointer(dpy(), window, hover.x, hover.y);
    ASSERT_TRUE(WindowPixelBecomes(window, hover.x / 2 * 2, hover.y / 2 * 2, kPointerPixel, 0));
    for (const int i : {0, 1, 8, 9}) {
      const Rgb expected = i == hover.hovered ? Darkened(untinted[i]) : untinted[i];
      EXPECT_TRUE(WindowPixelBecomes(window, bodyOf(i).first, bodyOf(i).second, expected,
                                     kTolerance, kTintTimeout))
          << "button " << i << (i == hover.hovered ? " darkened" : " untinted");
    }
  }
}

// ---- Text -----------------------------------------------------------------

// Each text at 2x is FreeType's own rasterisation at twice the pixel size on
// twice the 1x pen positions: its fully covered pixels white, its uncovered
// ones not. A 1x text stretched (nearest or bilinear) fails this along every
// curve and diagonal, and has no full white at the thin strokes at all.
TEST_F(DoubleScaleTest, TextIsRasterisedAtTwiceTheSizeOnTwiceThePenPositions) {
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  const std::string fontFile = (stage().dir() / "menu/trebucbd.ttf").string();
  const Geometry origin = ClientGeometry(dpy(), window);

  for (const TextCase& text : kTexts) {
    SCOPED_TRACE(std::string(text.what) + " \"" + text.text + "\"");
    const platform::Font single = platform::LoadFont(fontFile, text.pixelSize);
    const platform::Font doubled = platform::LoadFont(fontFile, kScale * text.pixelSize);
    ASSERT_TRUE(single && doubled) << fontFile << " does not load";
    ASSERT_EQ(doubled->pixelSize, kScale * text.pixelSize);
    const std::vector<PlacedGlyph> glyphs = PlaceScaled(*single, *doubled, kScale, text);
    ASSERT_FALSE(glyphs.empty());
    const TextOnScreen seen = ReadText(dpy(), origin, *doubled, glyphs);
    EXPECT_GT(seen.judged, 200) << "too few pixels judged to tell sharp text from stretched";
    if (seen.wrong == 0) continue;
    ADD_FAILURE() << seen.wrong << " of " << seen.judged
                  << " judged pixels contradict the 2x rasterisation" << GlyphReport(seen, *doubled)
                  << "\nthe text's surroundings saved to "
                  << SaveBeside(seen.screen, std::string("text-") + text.what);
  }
}

// ---- Clicks ---------------------------------------------------------------

TEST_F(DoubleScaleTest, ClicksAtTwiceThePositionsSelectAndLaunch) {
  constexpr int kLaunched = 3;
  const Window window = StartMenu();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(PanelShows(window, "previews/blurb.png")) << "the menu starts with the idle panel";

  ASSERT_TRUE(PointerShownAt(window, kListX, ListY(kLaunched)));
  Click(dpy(), Button1);
  ASSERT_TRUE(PanelShows(window, fs::path("previews") / (std::string(kGames[kLaunched].dir) + ".png")))
      << "the click must select the game";

  ASSERT_TRUE(PointerShownAt(window, kLaunchX, kLaunchClickY));
  Click(dpy(), Button1);
  EXPECT_TRUE(BlockBecomes(window, kBoxInsideX, kBoxInsideY, [](int, int) { return kBoxInside; }))
      << "the waiting box must show\n" << ProgramOutput();
  const auto record = WaitForProbeRecord(probeRecord(), Ms(10000));
  ASSERT_TRUE(record.has_value()) << "the game never started\n" << ProgramOutput();
  EXPECT_EQ(record->cwd, fs::canonical(stage().dir() / "games" / kGames[kLaunched].dir).string());
  // The game is started by its full path inside its folder.
  EXPECT_EQ(record->argv, std::vector<std::string>{
    fs::canonical(stage().dir() / "games" / kGames[kLaunched].dir).string() + "/" +
    kGames[kLaunched].exe});
  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

}  // namespace
}  // namespace e2e
