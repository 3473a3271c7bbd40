// The arithmetic of drawing the 800 x 600 menu on more window pixels: the
// whole scale a desktop's density asks for, the frame's place in a window
// (the whole window at a whole scale, the largest fitting frame with bars in
// fullscreen), and the mapping of pointer positions and drawing-area
// rectangles between the two. Pure: no SDL, no X, no OpenGL.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "platform/backend/draw_target.h"

namespace platform {

// The X resource value that tells a desktop's density (Xft.dpi) as a
// number, read as strtod reads it: leading blanks and sign, a decimal
// number (an exponent allowed), trailing text passed over. Finite and above
// 0, else nothing.
std::optional<double> ParseDpi(std::string_view value);

// The whole scale N for a density (96 dots per inch per 1x): 1 without a
// density or below 192, else floor(dpi / 96), lowered while a window of
// N times the drawing area does not fit the usable width x height.
int ScaleForDpi(std::optional<double> dpi, int usableWidth, int usableHeight, int areaWidth,
                int areaHeight);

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
// Neither side of the frame exceeds largestSide (what the GPU can draw into):
// a window larger than that gets a smaller frame, centred all the same.
FrameGeometry FitFrame(int windowWidth, int windowHeight, int areaWidth, int areaHeight,
                       int largestSide = std::numeric_limits<int>::max());

// A window pixel's column (or row) to the drawing area's:
// floor((window - offset) * area / frame). Outside the frame it lies
// outside 0 .. area - 1.
int AreaFromWindow(int windowPixel, int frameOffset, int frameSize, int areaSize);

// The frame pixels a rectangle of drawing-area pixels covers, rounded
// outward, relative to the frame's top-left corner.
PixelRect FramePixelsOf(const PixelRect& area, const FrameGeometry& frame, int areaWidth,
                        int areaHeight);

}  // namespace platform
