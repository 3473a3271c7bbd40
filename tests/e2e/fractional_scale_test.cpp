// The menu at the desktop's fractional scales (125, 150 and 175 %), seen
// from outside: whole screens against the 2x screen resampled by area (a 1x
// screen stretched must fall outside the bound), hover and clicks decided by
// the drawing-area pixel each window pixel maps to, down to the edges of the
// list buttons, and text rasterised at the scaled size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "rules/area_resample.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/probe_menu.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/scaled_text.h"

namespace e2e {
namespace {

// A desktop scale as Xft.dpi asks for it, in quarters of 1x.
struct Fraction {
  const char* dpi;
  int quarters;
  double scale() const { return quarters / 4.0; }
  FramePlacement frame() const { return FramePlacement::AtQuarters(quarters); }
};

void PrintTo(const Fraction& fraction, std::ostream* out) { *out << fraction.quarters * 25 << " %"; }

constexpr Fraction k125{"120", 5};
constexpr Fraction k150{"144", 6};
constexpr Fraction k175{"168", 7};
constexpr Fraction kDouble{"192", 8};
constexpr Fraction kSingle{"96", 4};

constexpr Ms kTintTimeout{2000};

// The window pixels (one axis) that the pointer maps to logical pixel
// `logical`: ceil(logical x s) up to ceil((logical + 1) x s), never empty.
// The menu draws the logical pixel on exactly these, on every back end.
struct Span {
  int first;
  int last;  // inclusive
};
Span MappedTo(int logical, int windowSize, int logicalSize) {
  const auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
  return {ceilDiv(logical * windowSize, logicalSize),
          ceilDiv((logical + 1) * windowSize, logicalSize) - 1};
}

// An RGB capture as the resampler takes it: opaque.
platform::Image Opaque(const RgbImage& rgb) {
  platform::Image image;
  image.width = rgb.width;
  image.height = rgb.height;
  image.hasAlpha = true;
  image.rgba.reserve(std::size_t(rgb.width) * rgb.height * 4);
  for (std::size_t i = 0; i < rgb.rgb.size(); i += 3) {
    image.rgba.insert(image.rgba.end(), {rgb.rgb[i], rgb.rgb[i + 1], rgb.rgb[i + 2], 255});
  }
  return image;
}

RgbImage DropAlpha(const platform::Image& image) {
  RgbImage rgb{image.width, image.height, {}};
  rgb.rgb.reserve(std::size_t(image.width) * image.height * 3);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    rgb.rgb.insert(rgb.rgb.end(), {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]});
  }
  return rgb;
}

RgbImage AreaResampled(const RgbImage& source, int width, int height) {
  return DropAlpha(platform::AreaResample(Opaque(source), width, height));
}

class FractionalScaleTest : public ProbeMenuTest {
 protected:
  ScreenSize XvfbScreen() const override { return kBigScreen; }

  // Starts the menu on a desktop at `fraction` (on `backEnd`, or the
  // program's own choice) and waits for its window at that scale, holding
  // the focus, with the pointer shown on the background; 0 when that never
  // shows.
  Window StartAt(const Fraction& fraction, const BackEndRun& backEnd = {}) {
    SetXftDpi(fraction.dpi);
    if (HasFatalFailure()) return 0;
    ProgramOptions options = MenuOptions();
    AskForBackEnd(stage(), options, backEnd);
    // The focus as a fresh server has it, and the pointer off the coming
    // window, so that moving onto it is a move.
    XSetInputFocus(dpy(), PointerRoot, RevertToPointerRoot, CurrentTime);
    MovePointer(dpy(), DefaultRootWindow(dpy()), 1, 1);
    StartProgram(options);
    if (backEnd.renderer != nullptr) {
      const auto drawing = AwaitDrawingWith(backEnd.drawing());
      EXPECT_TRUE(drawing);
      if (!drawing) return 0;
    }
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    const FramePlacement frame = fraction.frame();
    Geometry geometry;
    WaitUntil(
        [&] {
          geometry = ClientGeometry(dpy(), window);
          return geometry.width == frame.width && geometry.height == frame.height;
        },
        Ms(3000));
    EXPECT_EQ(geometry.width, frame.width) << "Xft.dpi " << fraction.dpi;
    EXPECT_EQ(geometry.height, frame.height) << "Xft.dpi " << fraction.dpi;
    if (geometry.width != frame.width || geometry.height != frame.height) return 0;
    const auto focused = AwaitFocus(window);
    EXPECT_TRUE(focused);
    frame_ = frame;
    const auto shown = PointerShownOn(window, frame.MiddleColumnOf(kNeutralX),
                                      frame.MiddleRowOf(kNeutralY));
    EXPECT_TRUE(shown);
    return focused && shown ? window : 0;
  }

  // Moves the pointer onto window pixel (x, y) and waits for the frame that
  // shows the pointer pixel over the logical pixel it maps to. That frame
  // may still wear the tints of the previous position: tints are awaited.
  ::testing::AssertionResult PointerShownOn(Window window, int x, int y) {
    MovePointer(dpy(), window, x, y);
    const int logicalX = x * kLogicalWidth / frame_.width;
    const int logicalY = y * kLogicalHeight / frame_.height;
    const Span columns = MappedTo(logicalX, frame_.width, kLogicalWidth);
    const Span rows = MappedTo(logicalY, frame_.height, kLogicalHeight);
    for (int wy = rows.first; wy <= rows.last; ++wy) {
      for (int wx = columns.first; wx <= columns.last; ++wx) {
        auto shown = WindowPixelBecomes(window, wx, wy, kPointerPixel, 0);
        if (!shown) {
          return shown << " (the pointer on window pixel " << x << ", " << y << ", logical "
                       << logicalX << ", " << logicalY << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  // The window pixel at the middle of logical pixel (x, y).
  std::pair<int, int> Middle(int x, int y) const {
    return {frame_.MiddleColumnOf(x), frame_.MiddleRowOf(y)};
  }

  // Ends the run with Esc held: the menu must end with 0.
  void EndRun() {
    const int exit = HoldEscapeUntilTheEnd();
    EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
  }

  // The whole window once settled, the run then ended; empty when the menu
  // never showed at `fraction`.
  RgbImage IdleScreenAt(const Fraction& fraction, const BackEndRun& backEnd) {
    const Window window = StartAt(fraction, backEnd);
    if (window == 0) return {};
    RgbImage screen = SettledWindow(window);
    EndRun();
    return screen;
  }

  FramePlacement frame_;
};

// ---- Whole screens ----------------------------------------------------------

// How far one screen lies from another: the mean absolute difference of a
// channel, and the share of pixels with a channel off by more than
// kFarApart, over every pixel but those around the pointer's logical pixel
// (the pointer pixel, drawn 1 x 1 and stretched, and smeared by resampling
// in the reference).
constexpr int kFarApart = 40;

struct Distance {
  double meanPerChannel = 0;
  double farShare = 0;
};

bool NearThePointer(int logicalX, int logicalY) {
  return std::abs(logicalX - kNeutralX) <= 1 && std::abs(logicalY - kNeutralY) <= 1;
}

bool OnBareBackground(int logicalX, int logicalY) {
  for (const Area& area : kBareBackground) {
    if (logicalX >= area.left && logicalX <= area.right && logicalY >= area.top &&
        logicalY <= area.bottom)
      return true;
  }
  return false;
}

// Over the window pixels whose logical pixel `counted` takes; each pixel of
// `a` against the nearest in colour of `b`'s pixels within `reach` of it.
template <typename Counted>
Distance DistanceBetween(const RgbImage& a, const RgbImage& b, const FramePlacement& frame,
                         int reach, Counted counted) {
  Distance distance;
  long long sum = 0;
  long long far = 0;
  long long pixels = 0;
  for (int y = 0; y < a.height; ++y) {
    const int logicalY = y * kLogicalHeight / frame.height;
    for (int x = 0; x < a.width; ++x) {
      const int logicalX = x * kLogicalWidth / frame.width;
      if (NearThePointer(logicalX, logicalY) || !counted(logicalX, logicalY)) continue;
      const Rgb p = a.At(x, y);
      int bestSum = 1 << 30, bestLargest = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const int qx = x + dx, qy = y + dy;
          if (qx < 0 || qy < 0 || qx >= b.width || qy >= b.height) continue;
          const Rgb q = b.At(qx, qy);
          const int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
          if (dr + dg + db < bestSum) bestSum = dr + dg + db, bestLargest = std::max({dr, dg, db});
        }
      }
      sum += bestSum;
      far += bestLargest > kFarApart ? 1 : 0;
      ++pixels;
    }
  }
  if (pixels == 0) return distance;
  distance.meanPerChannel = double(sum) / (3.0 * double(pixels));
  distance.farShare = double(far) / double(pixels);
  return distance;
}

struct ScreenCase {
  const char* name;
  Fraction fraction;
  const char* renderer;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

const ScreenCase kScreenCases[] = {
    {"software_125", k125, "software"}, {"software_150", k150, "software"},
    {"software_175", k175, "software"}, {"opengl_125", k125, "opengl"},
    {"opengl_150", k150, "opengl"},     {"opengl_175", k175, "opengl"},
};

// The bounds, from figures measured on Xvfb with llvmpipe, the software
// and opengl back ends alike within 0.002, at 125 / 150 / 175 %:
// - The bare background, pixel for pixel: drawn from the 2x art resampled
//   by the same filter, it matches exactly (0.000 mean); the 1x screen
//   stretched lies 0.78 / 0.91 / 0.92 away. Bound 0.3: room for a back end
//   that rounds a colour differently, not for a stretched picture.
// - The whole screen, each pixel against the nearest in colour of its 3 x 3
//   neighbourhood in the reference (a picture starts on the first whole
//   window pixel of its corner where the resampled 2x screen has it half a
//   pixel away, and text is rasterised at its own size rather than shrunk
//   from 2x): 0.42 / 0.18 / 0.28 mean, 0.27 / 0.11 / 0.17 % of pixels far
//   apart; the 1x screen stretched lies 1.18 / 1.32 / 1.22 away, with 0.42 /
//   0.30 / 0.39 % far apart. Bounds 0.75 mean and 0.6 % far: the mean tells
//   the stretched screen apart, the share catches a picture or a text more
//   than a pixel out of place, which the mean would spread thin.
constexpr double kBareMeanBound = 0.3;
constexpr double kNearMeanBound = 0.75;
constexpr double kNearFarShareBound = 0.006;
// How far beyond a mean bound the stretched 1x screen must lie: the bounds
// must tell it apart on any machine, not just fail it here.
constexpr double kClearly = 1.4;

class FractionalScreensTest : public FractionalScaleTest,
                              public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FractionalScreensTest, IdleScreenIsTheDoubleScreenResampledNotTheSingleStretched) {
  const ScreenCase& c = GetParam();
  const BackEndRun backEnd{c.renderer};
  const FramePlacement frame = c.fraction.frame();
  const RgbImage doubled = IdleScreenAt(kDouble, backEnd);
  ASSERT_EQ(doubled.width, 2 * kLogicalWidth);
  const RgbImage single = IdleScreenAt(kSingle, backEnd);
  ASSERT_EQ(single.width, kLogicalWidth);
  const RgbImage shown = IdleScreenAt(c.fraction, backEnd);
  ASSERT_EQ(shown.width, frame.width);
  ASSERT_TRUE(DrewWith(c.renderer));

  const RgbImage reference = AreaResampled(doubled, frame.width, frame.height);
  const RgbImage stretched = BilinearResize(single, frame.width, frame.height);
  const auto all = [](int, int) { return true; };
  const Distance bare = DistanceBetween(shown, reference, frame, 0, OnBareBackground);
  const Distance near = DistanceBetween(shown, reference, frame, 1, all);
  const Distance stretchedBare = DistanceBetween(stretched, reference, frame, 0, OnBareBackground);
  const Distance stretchedNear = DistanceBetween(stretched, reference, frame, 1, all);
  std::printf("%s: shown: bare %.3f, whole %.3f mean %.4f far; 1x stretched: bare %.3f, "
              "whole %.3f mean %.4f far\n",
              c.name, bare.meanPerChannel, near.meanPerChannel, near.farShare,
              stretchedBare.meanPerChannel, stretchedNear.meanPerChannel, stretchedNear.farShare);

  EXPECT_GT(stretchedBare.meanPerChannel, kClearly * kBareMeanBound)
      << "the bare background's bound does not tell a stretched 1x screen apart";
  EXPECT_GT(stretchedNear.meanPerChannel, kClearly * kNearMeanBound)
      << "the whole screen's bound does not tell a stretched 1x screen apart";
  const bool within = bare.meanPerChannel <= kBareMeanBound &&
                      near.meanPerChannel <= kNearMeanBound &&
                      near.farShare <= kNearFarShareBound;
  EXPECT_TRUE(within) << "from the 2x screen resampled, the bare background lies "
                      << bare.meanPerChannel << " (bound " << kBareMeanBound
                      << "), the whole screen " << near.meanPerChannel << " (bound "
                      << kNearMeanBound << ") with " << near.farShare << " of its pixels (bound "
                      << kNearFarShareBound << ") off by more than " << kFarApart << "\nshown "
                      << SaveBeside(shown, "shown") << ", reference "
                      << SaveBeside(reference, "reference");
}

INSTANTIATE_TEST_SUITE_P(Linux, FractionalScreensTest, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Hover --------------------------------------------------------------

// A window pixel the pointer rests on, and the one list button that must be
// darkened there (-1: none).
struct PointerSpot {
  std::string where;
  int x;
  int y;
  int hovered;
};

// For each list button, from its 1x test area (x 490..689, rows y - 20 ..
// y + 27): its centre, and on each edge through the centre the last window
// column or row that maps inside the area and the first one beyond it.
// Beyond the top and bottom edges lie the two rows between two buttons'
// areas.
std::vector<PointerSpot> ListEdges(const FramePlacement& frame) {
  std::vector<PointerSpot> spots;
  for (int i = 0; i < 10; ++i) {
    const std::string button = "button " + std::to_string(i) + ": ";
    const int x = frame.MiddleColumnOf(kListX), y = frame.MiddleRowOf(ListY(i));
    const int left = frame.FirstColumnOf(kListLeft);
    const int right = frame.FirstColumnOf(kListRight + 1) - 1;
    const int top = frame.FirstRowOf(ListY(i) - kListAbove);
    const int bottom = frame.FirstRowOf(ListY(i) + kListBelow + 1) - 1;
    spots.push_back({button + "centre", x, y, i});
    spots.push_back({button + "leftmost column", left, y, i});
    spots.push_back({button + "one column further left", left - 1, y, -1});
    spots.push_back({button + "rightmost column", right, y, i});
    spots.push_back({button + "one column further right", right + 1, y, -1});
    spots.push_back({button + "top row", x, top, i});
    spots.push_back({button + "one row higher", x, top - 1, -1});
    spots.push_back({button + "bottom row", x, bottom, i});
    spots.push_back({button + "one row lower", x, bottom + 1, -1});
  }
  return spots;
}

struct HoverCase {
  const char* name;
  Fraction fraction;
  const char* renderer;  // null: the program's own choice
  // Worked out by hand from floor(p / s) for the first button: its edges
  // through its centre (window column at its middle, row at its middle).
  std::vector<PointerSpot> byHand;
};

void PrintTo(const HoverCase& c, std::ostream* out) { *out << c.name; }

// At 125 % the area's left edge, 490 x 1.25 = 612.5, falls inside window
// column 612 (612 / 1.25 = 489.6); its right edge 690 x 1.25 = 862.5 inside
// 862; its rows 48 and 96 on the whole rows 60 and 120. At 150 %: 735, 1035,
// 72, 144, all whole. At 175 %: 857.5, 1207.5, 84, 168.
const HoverCase kHoverCases[] = {
    {"software_125", k125, "software",
     {{"612", 612, 85, -1}, {"613", 613, 85, 0}, {"862", 862, 85, 0}, {"863", 863, 85, -1},
      {"row 59", 738, 59, -1}, {"row 60", 738, 60, 0}, {"row 119", 738, 119, 0},
      {"row 120", 738, 120, -1}}},
    {"software_150", k150, "software",
     {{"734", 734, 102, -1}, {"735", 735, 102, 0}, {"1034", 1034, 102, 0},
      {"1035", 1035, 102, -1}, {"row 71", 885, 71, -1}, {"row 72", 885, 72, 0},
      {"row 143", 885, 143, 0}, {"row 144", 885, 144, -1}}},
    {"software_175", k175, "software",
     {{"857", 857, 119, -1}, {"858", 858, 119, 0}, {"1207", 1207, 119, 0},
      {"1208", 1208, 119, -1}, {"row 83", 1033, 83, -1}, {"row 84", 1033, 84, 0},
      {"row 167", 1033, 167, 0}, {"row 168", 1033, 168, -1}}},
    {"opengl_125", k125, "opengl",
     {{"612", 612, 85, -1}, {"613", 613, 85, 0}, {"862", 862, 85, 0}, {"863", 863, 85, -1},
      {"row 59", 738, 59, -1}, {"row 60", 738, 60, 0}, {"row 119", 738, 119, 0},
      {"row 120", 738, 120, -1}}},
};

class FractionalHoverTest : public FractionalScaleTest,
                            public ::testing::WithParamInterface<HoverCase> {};

TEST_P(FractionalHoverTest, ListButtonsDarkenForTheLogicalPixelEachWindowPixelMapsTo) {
  const HoverCase& c = GetParam();
  const Window window = StartAt(c.fraction, BackEndRun{c.renderer});
  ASSERT_NE(window, 0u);
  const auto bodyOf = [&](int index) { return Middle(kListX + kListBodyDx, ListY(index) + kListBodyDy); };
  std::vector<Rgb> untinted;
  for (int i = 0; i < 10; ++i) untinted.push_back(WindowPixel(window, bodyOf(i).first, bodyOf(i).second));
  ASSERT_FALSE(Near(Darkened(untinted[0]), untinted[0], kTolerance)) << "too dark to show the tint";

  std::vector<PointerSpot> spots = ListEdges(frame_);
  spots.insert(spots.end(), c.byHand.begin(), c.byHand.end());
  for (const PointerSpot& spot : spots) {
    SCOPED_TRACE(spot.where + " (" + std::to_string(spot.x) + ", " + std::to_string(spot.y) + ")");
    ASSERT_TRUE(PointerShownOn(window, spot.x, spot.y));
    for (int i = 0; i < 10; ++i) {
      const Rgb expected = i == spot.hovered ? Darkened(untinted[i]) : untinted[i];
      EXPECT_TRUE(WindowPixelBecomes(window, bodyOf(i).first, bodyOf(i).second, expected,
                                     kTolerance, kTintTimeout))
          << "button " << i << (i == spot.hovered ? " darkened" : " untinted");
    }
  }
}

// The pointer pixel shows under the pointer's hot spot, as at 1x and 2x:
// the window pixel the pointer rests on is one of those its logical pixel
// covers. A 1 x 1 picture stretched over [x s, (x + 1) s) would cover the
// pixels whose centres lie there instead, and miss the hot spot wherever
// that is the last window pixel mapping to x and the area ends at or before
// its centre: at 125 % window column 612 (logical 489, whose area
// 611.25 .. 612.5 holds only 611's centre), at 150 % one column in three,
// at 175 % two in seven. The runs of columns and rows on the background
// meet every such phase.
TEST_P(FractionalHoverTest, PointerPixelShowsUnderTheHotSpot) {
  const HoverCase& c = GetParam();
  const Window window = StartAt(c.fraction, BackEndRun{c.renderer});
  ASSERT_NE(window, 0u);
  std::vector<PointerSpot> spots = ListEdges(frame_);
  spots.insert(spots.end(), c.byHand.begin(), c.byHand.end());
  // Every phase of the window's pixels against the logical ones: a run of
  // columns and one of rows on the background.
  const int x0 = frame_.FirstColumnOf(kNeutralX), y0 = frame_.FirstRowOf(kNeutralY);
  for (int d = 0; d < 8; ++d) {
    spots.push_back({"background column +" + std::to_string(d), x0 + d, y0, -1});
    spots.push_back({"background row +" + std::to_string(d), x0, y0 + d, -1});
  }
  int missed = 0;
  std::string misses;
  for (const PointerSpot& spot : spots) {
    ASSERT_TRUE(PointerShownOn(window, spot.x, spot.y)) << spot.where;
    if (WindowPixel(window, spot.x, spot.y) == kPointerPixel) continue;
    if (++missed <= 8) {
      misses += "\n  " + spot.where + ": window pixel (" + std::to_string(spot.x) + ", " +
                std::to_string(spot.y) + ")";
    }
  }
  EXPECT_EQ(missed, 0) << "of " << spots.size() << " pointer positions, the pointer pixel is not "
                       << "under the hot spot at" << misses;
}

INSTANTIATE_TEST_SUITE_P(Linux, FractionalHoverTest, ::testing::ValuesIn(kHoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Clicks ---------------------------------------------------------------

// Where on a list button's test area a click lands: the last window column
// or row that maps inside it on one edge, through the area's centre (its
// corners are rounded off).
enum class Edge { kLeft, kRight, kTop, kBottom };

struct ClickCase {
  const char* name;
  Fraction fraction;
  int game;  // the list button clicked
  Edge edge;
  bool launch;  // then the launch button, and the game must start
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

const ClickCase kClickCases[] = {
    {"game3_bottom_row_at_125", k125, 3, Edge::kBottom, false},
    {"game7_rightmost_column_at_150_launched", k150, 7, Edge::kRight, true},
    {"game9_top_row_at_175", k175, 9, Edge::kTop, false},
    {"game0_leftmost_column_at_175", k175, 0, Edge::kLeft, false},
};

class FractionalClickTest : public FractionalScaleTest,
                            public ::testing::WithParamInterface<ClickCase> {
 protected:
  // What the panel shows at its probe point while it holds menu/<relative>:
  // the 2x art resampled by area to the scale, drawn from the first window
  // pixel of the picture's corner (centred on the panel at 1x).
  std::optional<Rgb> PanelProbeAtScale(const fs::path& relative) const {
    const auto single = LoadPngFile(stage().dir() / "menu" / relative);
    const auto art = LoadPngFile(stage().dir() / "menu/2x" / relative);
    EXPECT_TRUE(single && art) << relative << " or its 2x art does not decode";
    if (!single || !art) return std::nullopt;
    const int quarters = GetParam().fraction.quarters;
    const RgbImage resampled = AreaResampled(*art, (single->width * quarters + 2) / 4,
                                             (single->height * quarters + 2) / 4);
    const int left = frame_.FirstColumnOf(kPanelX - single->width / 2);
    const int top = frame_.FirstRowOf(kPanelY - single->height / 2);
    const auto [x, y] = Middle(kProbeX, kProbeY);
    return resampled.At(x - left, y - top);
  }

  ::testing::AssertionResult PanelShows(Window window, const fs::path& relative) {
    const auto expected = PanelProbeAtScale(relative);
    if (!expected) return ::testing::AssertionFailure() << relative << " does not decode";
    const auto [x, y] = Middle(kProbeX, kProbeY);
    return WindowPixelBecomes(window, x, y, *expected, kTolerance);
  }
};

TEST_P(FractionalClickTest, ClickOnTheEdgeOfAButtonsAreaSelectsItsGame) {
  const ClickCase& c = GetParam();
  const Window window = StartAt(c.fraction);
  ASSERT_NE(window, 0u);
  const fs::path preview = fs::path("previews") / (std::string(kGames[c.game].dir) + ".png");
  const auto idle = PanelProbeAtScale("previews/blurb.png");
  const auto selected = PanelProbeAtScale(preview);
  ASSERT_TRUE(idle && selected);
  ASSERT_FALSE(Near(*idle, *selected, kTolerance)) << preview << " and the idle picture are too alike";
  ASSERT_TRUE(PanelShows(window, "previews/blurb.png")) << "the menu starts with the idle panel";

  int x = frame_.MiddleColumnOf(kListX), y = frame_.MiddleRowOf(ListY(c.game));
  switch (c.edge) {
    case Edge::kLeft: x = frame_.FirstColumnOf(kListLeft); break;
    case Edge::kRight: x = frame_.FirstColumnOf(kListRight + 1) - 1; break;
    case Edge::kTop: y = frame_.FirstRowOf(ListY(c.game) - kListAbove); break;
    case Edge::kBottom: y = frame_.FirstRowOf(ListY(c.game) + kListBelow + 1) - 1; break;
  }
  ASSERT_TRUE(PointerShownOn(window, x, y));
  Click(dpy(), Button1);
  ASSERT_TRUE(PanelShows(window, preview)) << "the click at (" << x << ", " << y
                                           << ") must select game " << c.game;
  if (!c.launch) {
    EndRun();
    return;
  }

  const auto [launchX, launchY] = Middle(kLaunchX, kLaunchClickY);
  ASSERT_TRUE(PointerShownOn(window, launchX, launchY));
  Click(dpy(), Button1);
  const auto [boxX, boxY] = Middle(kBoxInsideX, kBoxInsideY);
  EXPECT_TRUE(WindowPixelBecomes(window, boxX, boxY, kBoxInside, kTolerance))
      << "the waiting box must show\n" << ProgramOutput();
  const auto record = WaitForProbeRecord(probeRecord(), Ms(10000));
  ASSERT_TRUE(record.has_value()) << "the game never started\n" << ProgramOutput();
  const std::string folder = fs::canonical(stage().dir() / "games" / kGames[c.game].dir).string();
  EXPECT_EQ(record->cwd, folder);
  EXPECT_EQ(record->argv, std::vector<std::string>{folder + "/" + kGames[c.game].exe});
  const int exit = program().WaitForExit(Ms(5000));
  EXPECT_EQ(exit, 0) << DescribeExit(exit) << "\n" << ProgramOutput();
}

INSTANTIATE_TEST_SUITE_P(Linux, FractionalClickTest, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Text -----------------------------------------------------------------

class FractionalTextTest : public FractionalScaleTest,
                           public ::testing::WithParamInterface<Fraction> {};

// Each text is FreeType's own rasterisation at the scaled size (27 px for
// the list's 18 px at 150 %, 17.5 px for the caption's 14 px at 125 %), each
// glyph on its 1x pen position times the scale rounded to a whole pixel: its
// fully covered pixels white, its uncovered ones not. A 1x text stretched
// has no full white along its thin strokes and spills over every curve.
TEST_P(FractionalTextTest, TextIsRasterisedAtTheScaledSizeOnScaledPenPositions) {
  const Fraction& fraction = GetParam();
  const Window window = StartAt(fraction);
  ASSERT_NE(window, 0u);
  const std::string fontFile = (stage().dir() / "menu/trebucbd.ttf").string();
  const Geometry origin = ClientGeometry(dpy(), window);
  for (const TextCase& text : kTexts) {
    SCOPED_TRACE(std::string(text.what) + " \"" + text.text + "\"");
    const platform::Font single = platform::LoadFont(fontFile, text.pixelSize);
    ASSERT_TRUE(single) << fontFile << " does not load";
    // In 64ths of a pixel, as the window asks for it.
    const platform::FontData* scaled = platform::ScaledFont(*single, text.pixelSize * fraction.quarters * 16);
    ASSERT_NE(scaled, nullptr);
    const std::vector<PlacedGlyph> glyphs = PlaceScaled(*single, *scaled, fraction.scale(), text);
    ASSERT_FALSE(glyphs.empty());
    const TextOnScreen seen = ReadText(dpy(), origin, *scaled, glyphs);
    EXPECT_GT(seen.judged, 150) << "too few pixels judged to tell sharp text from stretched";
    if (seen.wrong == 0) continue;
    ADD_FAILURE() << seen.wrong << " of " << seen.judged << " judged pixels contradict the "
                  << text.pixelSize * fraction.scale() << " px rasterisation"
                  << GlyphReport(seen, *scaled) << "\nthe text's surroundings saved to "
                  << SaveBeside(seen.screen, std::string("text-") + text.what);
  }
  EndRun();
}

INSTANTIATE_TEST_SUITE_P(Linux, FractionalTextTest, ::testing::Values(k125, k150, k175),
                         [](const auto& info) { return "at_" + std::to_string(info.param.quarters * 25); });

}  // namespace
}  // namespace e2e
