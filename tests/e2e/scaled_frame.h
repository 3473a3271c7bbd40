// What the big-screen tests know of a menu drawn larger than 800 x 600: where
// a logical pixel lands in a window at the desktop's scale and in a fullscreen
// frame with bars, the menu's pictures as they look at twice the size, and
// a picture stretched to any size as a GPU stretches it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"

namespace e2e {

constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 600;

// What the hovered-button tint (216, 216, 216) makes of an opaque pixel.
inline Rgb Darkened(Rgb colour) {
  const auto scale = [](std::uint8_t channel) { return std::uint8_t((channel * 216 + 127) / 255); };
  return {scale(colour.r), scale(colour.g), scale(colour.b)};
}

// Where the 800 x 600 frame lies in a fullscreen window of W x H: scaled by
// s = min(W / 800, H / 600) to round(800 s) x round(600 s), centred, with
// black bars around it.
struct FramePlacement {
  int x = 0;
  int y = 0;
  int width = kLogicalWidth;
  int height = kLogicalHeight;

  static FramePlacement Fullscreen(int screenWidth, int screenHeight) {
    const double s = std::min(screenWidth / double(kLogicalWidth), screenHeight / double(kLogicalHeight));
    FramePlacement frame;
    frame.width = int(std::lround(kLogicalWidth * s));
    frame.height = int(std::lround(kLogicalHeight * s));
    frame.x = (screenWidth - frame.width) / 2;
    frame.y = (screenHeight - frame.height) / 2;
    return frame;
  }
  // A window at a whole scale: the frame fills it.
  static FramePlacement Whole(int scale) {
    return {0, 0, kLogicalWidth * scale, kLogicalHeight * scale};
  }
  // A window at a desktop scale in quarters of 1x (5: 125 %): 800 x 600
  // scaled, halves rounded up; the frame fills it.
  static FramePlacement AtQuarters(int quarters) {
    return {0, 0, (kLogicalWidth * quarters + 2) / 4, (kLogicalHeight * quarters + 2) / 4};
  }

  // The first window column (row) that the pointer maps to logical x (y):
  // logical = floor((window - offset) * 800 / width).
  int FirstColumnOf(int logicalX) const { return x + CeilDiv(logicalX * width, kLogicalWidth); }
  int FirstRowOf(int logicalY) const { return y + CeilDiv(logicalY * height, kLogicalHeight); }
  // The window pixel at the middle of a logical pixel's area.
  int MiddleColumnOf(int logicalX) const { return x + (2 * logicalX + 1) * width / (2 * kLogicalWidth); }
  int MiddleRowOf(int logicalY) const { return y + (2 * logicalY + 1) * height / (2 * kLogicalHeight); }
  // The middle one of the window columns (rows) that the pointer maps to a
  // logical pixel, which at 125 % may be one alone; at a fractional desktop
  // scale the menu draws the logical pixel on exactly these.
  int PointerColumnOf(int logicalX) const {
    return (FirstColumnOf(logicalX) + FirstColumnOf(logicalX + 1)) / 2;
  }
  int PointerRowOf(int logicalY) const { return (FirstRowOf(logicalY) + FirstRowOf(logicalY + 1)) / 2; }

 private:
  static int CeilDiv(int a, int b) { return (a + b - 1) / b; }
};

// ---- Where the window opens -----------------------------------------------

// The back end a run asks for with SDL_RENDER_DRIVER, and the one it gives
// way to when its third texture is refused (so that it fails part-way, once
// the window shows); null: the shipped program's own choice, and no fall.
struct BackEndRun {
  const char* renderer = nullptr;
  const char* fallsTo = nullptr;
  // The back end drawing once the run has settled.
  const char* drawing() const { return fallsTo ? fallsTo : renderer; }
};

// Readies a run of `backEnd`: the test build, which names the renderer it
// draws with, in place of the staged program, and its switches. Nothing for
// the shipped program's own choice.
inline void AskForBackEnd(const StagedProgram& stage, ProgramOptions& options,
                          const BackEndRun& backEnd) {
  if (backEnd.renderer == nullptr) return;
  fs::copy_file(E2E_PAD_MENU, stage.executable(), fs::copy_options::overwrite_existing);
  options.env.emplace_back("SDL_RENDER_DRIVER", backEnd.renderer);
  if (backEnd.fallsTo != nullptr) options.env.emplace_back("POCKET_REFUSE_TEXTURE", "3");
}

// Where a window of width x height that fits the screen opens: SDL centres
// the window itself on the screen, and a window manager hangs its frame from
// that corner, as for any window that asks for a place.
inline Geometry CentredWindow(ScreenSize screen, int width, int height, const FrameExtents& frame) {
  return {(screen.width - width) / 2 + frame.left, (screen.height - height) / 2 + frame.top, width,
          height};
}

inline bool SamePlace(const Geometry& a, const Geometry& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline std::string GeometryText(const Geometry& g) {
  return std::to_string(g.width) + " x " + std::to_string(g.height) + " at (" +
         std::to_string(g.x) + ", " + std::to_string(g.y) + ")";
}

// A 3840 x 2160 desktop at Xft.dpi 192, where the menu opens at twice its
// size, with the probe game standing in for every catalogue game.
constexpr ScreenSize kBigScreen{3840, 2160};

class DoubleDensityTest : public E2eTest {
 protected:
  static constexpr int kScale = 2;

  ScreenSize XvfbScreen() const override { return kBigScreen; }

  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(SetXftDpi("192"));
    for (const CatalogueGame& game : kGames) stage().InstallProbeGame(game.dir, game.exe);
    probeRecord_ = temp() / "probe-record.txt";
  }

  // The menu's options with a started game's record going to probeRecord().
  ProgramOptions ProbeOptions() const {
    ProgramOptions options = DefaultOptions();
    options.env.emplace_back("PROBE_OUT", probeRecord_.string());
    return options;
  }

  const fs::path& probeRecord() const { return probeRecord_; }

 private:
  fs::path probeRecord_;
};

// A menu picture as the menu draws it at twice the size: menu/2x/<path> when
// that decodes at exactly twice the size of menu/<path>, otherwise the 1x
// picture sampled bilinearly as a GPU samples it (texel centres, edges
// clamped). Alpha is dropped: meant for opaque pictures.
struct DoubledPicture {
  RgbImage image;
  bool fromArt = false;  // false: the bilinear stand-in
};

// The picture stretched to width x height as a GPU samples it bilinearly:
// window pixel X samples the texture at (X + 0.5) x size / width - 0.5 in
// texel centres, edges clamped.
inline RgbImage BilinearResize(const RgbImage& source, int width, int height) {
  RgbImage out{width, height, {}};
  out.rgb.resize(std::size_t(width) * height * 3);
  const auto taps = [](int at, int size, int outSize, int& a, int& b, double& weightB) {
    const double u = (at + 0.5) * size / outSize - 0.5;
    const int low = int(std::floor(u));
    weightB = u - low;
    a = std::clamp(low, 0, size - 1);
    b = std::clamp(low + 1, 0, size - 1);
  };
  std::size_t i = 0;
  for (int y = 0; y < height; ++y) {
    int y0 = 0, y1 = 0;
    double fy = 0;
    taps(y, source.height, height, y0, y1, fy);
    for (int x = 0; x < width; ++x) {
      int x0 = 0, x1 = 0;
      double fx = 0;
      taps(x, source.width, width, x0, x1, fx);
      for (int c = 0; c < 3; ++c) {
        const auto at = [&](int px, int py) {
          return double(source.rgb[(std::size_t(py) * source.width + px) * 3 + c]);
        };
        const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
        const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        out.rgb[i++] = std::uint8_t(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  }
  return out;
}

inline RgbImage BilinearDouble(const RgbImage& source) {
  return BilinearResize(source, source.width * 2, source.height * 2);
}

inline std::optional<DoubledPicture> LoadDoubled(const fs::path& menuDir, const fs::path& relative) {
  const auto single = LoadPngFile(menuDir / relative);
  if (!single) return std::nullopt;
  if (auto art = LoadPngFile(menuDir / "2x" / relative);
      art && art->width == 2 * single->width && art->height == 2 * single->height) {
    return DoubledPicture{std::move(*art), true};
  }
  return DoubledPicture{BilinearDouble(*single), false};
}

}  // namespace e2e
