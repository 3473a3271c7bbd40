// The arithmetic of drawing the 800 x 600 menu on more window pixels: the
// scale a desktop's density asks for, in quarter steps, the frame's place in a window
// (the whole window at the desktop's scale, the largest fitting frame with bars in
// fullscreen), and the mapping of pointer positions and drawing-area
// rectangles between the two. Pure: no SDL, no X, no OpenGL.
#pragma once

#include <optional>
#include <string_view>

#include "backend/draw_target.h"

namespace platform {

// The X resource value that tells a desktop's density (Xft.dpi) as a
// number, read as strtod reads it: leading blanks and sign, a decimal
// number (an exponent allowed), trailing text passed over. Finite and above
// 0, else nothing.
std::optional<double> ParseDpi(std::string_view value);

// The desktop's scale counted in quarters (4 is 1x, 5 is 125 %, 6 is 150 %)
// for a density (96 dots per inch per 1x): 4 without a density or below
// 120, else floor(dpi / 24), lowered a quarter at a time while a window of
// the drawing area at that scale (ScaledSide) does not fit the usable
// width x height.
int QuarterScaleForDpi(std::optional<double> dpi, int usableWidth, int usableHeight,
                       int areaWidth, int areaHeight);

// The whole scale N (1 or more) for a density: the whole part of the
// quarter scale above, which fits whenever that does.
int ScaleForDpi(std::optional<double> dpi, int usableWidth, int usableHeight, int areaWidth,
                int areaHeight);

// A side of the drawing area at a scale in quarters: round(side x quarters
// / 4), halves rounded up; 800 x 600 becomes 1000 x 750 at 125 %.
int ScaledSide(int side, int quarters);

// What a window manager adds around a window (title bar, borders), in
// pixels on each side; all 0 where nothing is added or nothing is told.
struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// A rectangle of the screen, in screen pixels (the usable part of a display).
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The window a menu opens as on a display: its scale in quarters and size,
// and, when the window at 1x with its borders does not fit the usable area,
// the place of its top-left corner (inside the borders) that keeps it and
// its borders there. placed false: the system's centring places it.
struct WindowPlan {
  int quarters = 4;
  int width = 0, height = 0;
  bool placed = false;
  int x = 0, y = 0;
  bool operator==(const WindowPlan&) const = default;
};

// The scale QuarterScaleForDpi gives for the usable area less the borders,
// and a window of the drawing area at that scale; where not even 1x fits, the
// largest window of the drawing area's shape that fits with its borders
// (FitFrame's frame), centred in the usable area. An unknown usable area
// (0 x 0) plans 1x, unplaced.
WindowPlan PlanWindow(std::optional<double> dpi, const ScreenRect& usable,
                      const WindowBorders& borders, int areaWidth, int areaHeight);

// Where a window goes when the system gives it another density (it was
// taken to a monitor of another scale, or its monitor's scale was changed):
// the plan for the new density on that monitor's usable area, with the
// borders the system draws at that density, as the outer rectangle (borders
// included) from the top-left corner the system suggested, or where the plan
// places a window that not even 1x fits.
struct DensityChange {
  int quarters = 4;
  ScreenRect outer;
  bool operator==(const DensityChange&) const = default;
};

DensityChange FollowDensity(std::optional<double> dpi, const ScreenRect& suggested,
                            const ScreenRect& usable, const WindowBorders& borders,
                            int areaWidth, int areaHeight);

// Where the drawing area's frame lies in a window, in window pixels.
struct FrameGeometry {
  int windowWidth = 0, windowHeight = 0;
  int x = 0, y = 0;           // the frame's top-left corner
  int width = 0, height = 0;  // the frame's size
  bool operator==(const FrameGeometry&) const = default;
  bool FillsWindow() const {
    return x == 0 && y == 0 && width == windowWidth && height == windowHeight;
  }
};

// The largest frame of the drawing area's shape that fits the window,
// s = min(W / areaWidth, H / areaHeight), round(area x s) pixels, centred
// (the offset rounded down). A window of N times the area is filled exactly.
FrameGeometry FitFrame(int windowWidth, int windowHeight, int areaWidth, int areaHeight);

// A window pixel's column (or row) to the drawing area's:
// floor((window - offset) * area / frame). Outside the frame it lies
// outside 0 .. area - 1.
int AreaFromWindow(int windowPixel, int frameOffset, int frameSize, int areaSize);

// The frame pixels a rectangle of drawing-area pixels covers, rounded
// outward, relative to the frame's top-left corner.
PixelRect FramePixelsOf(const PixelRect& area, const FrameGeometry& frame, int areaWidth,
                        int areaHeight);

}  // namespace platform
