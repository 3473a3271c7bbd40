// The menu's first screen as the bench sees it from outside: the points
// where its background shows, where the pointer rests and sweeps, and, at a
// desktop scale, where its window lies on a bigger screen and the colours the
// background shows there as the menu draws it at that scale (the picture as it
// is at 1x, its twin of twice the size as it is at 2x, the twin resampled by
// area at 150 %).
#pragma once

#include <cstdint>
#include <vector>

#include "back_ends.h"
#include "measures.h"
#include "tests/support/xvfb.h"

namespace bench {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;
inline constexpr const char* kWindowTitle = "Festival of Pocket Pastimes!";

// In window coordinates at 1x. The background shows through at these points
// in the menu as in the reference.
inline constexpr Point kBackgroundPoints[] = {{8, 8},     {792, 8},   {8, 592},   {792, 592},
                                              {420, 300}, {420, 560}, {600, 585}, {480, 20}};
inline constexpr Point kRest{720, 580};  // over no button
inline constexpr Point kSweepFrom{500, 50};
inline constexpr Point kSweepTo{680, 545};

// A picture's pixels as bytes R, G, B, row by row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// Empty when the file does not decode.
RgbPicture DecodePng(const fs::path& path);

inline Point Add(Point origin, Point at) { return {origin.x + at.x, origin.y + at.y}; }

// The background's points at 1x in a window whose top-left corner is at
// `origin`, with the colours `splash` has there.
std::vector<PixelCheck> BackgroundChecks(const RgbPicture& splash, Point origin);

// The menu's scene at a desktop scale, the window (of the scale's size, named
// kWindowTitle) centred on a screen of `screen` pixels, as SDL centres it with
// no window manager to move it; the colours from the pictures in `menu`
// (menu/ of the program folder). False when the art gives too few points to
// watch.
bool MakeScaledScene(const fs::path& menu, const DesktopScale& scale, support::ScreenSize screen,
                     Scene& scene);

}  // namespace bench
