// Desktop scale, frame fitting and the mapping between drawing-area and
// window pixels.
#include "rules/screen_scale.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Turns a density into a scale counted in quarters, plans a window from it, and maps coordinates
// between that window's frame and the drawing area. PlanWindow takes its scale from
// QuarterScaleForDpi and turns to FitFrame when even 1x is too big; FollowDensity restates that
// plan as an outer rectangle. AreaFromWindow and FramePixelsOf work from a frame's offset and
// size. Nothing is kept between calls, and the area's sides must be above 0 wherever they divide.
constexpr double kDpiPerScale = 96;
constexpr int kQuartersPerScale = 4;

// Floor division that rounds towards minus infinity for negative numerators.
std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t quotient = numerator / denominator;
  // C++ division truncates towards zero, so an inexact quotient of mixed signs is one too high: -3
  // / 2 gives -1, corrected here to -2.
  return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1
                                                                                 : quotient;
}

// ceil(a * b / c) for positive c.
std::int64_t CeilMulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // The floor of the negated product, negated again, is the ceiling: 1 * 5 / 4 goes through
  // floor(-5 / 4) = -2 to 2.
  return -FloorDiv(-a * b, c);
}

}  // namespace

// The desktop's toolkits read the resource with strtod: leading blanks and a
// sign are taken, and reading stops where the number does. from_chars reads
// the same decimal forms without depending on the locale.
std::optional<double> ParseDpi(std::string_view value) {
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
    value.remove_prefix(1);
  // from_chars takes a minus sign but no plus.
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
  // from_chars also reads "inf" and "nan", which the finite test turns away.
  if (error != std::errc() || !std::isfinite(dpi) || dpi <= 0) return std::nullopt;
  return dpi;
}

int ScaledSide(int side, int quarters) {
  // Adding 2 before dividing by 4 rounds to nearest for sides of 0 or more: 601 at 5 quarters is
  // 3007 / 4 = 751.
  return static_cast<int>((std::int64_t{side} * quarters + 2) / 4);
}

int QuarterScaleForDpi(std::optional<double> dpi, int usableWidth, int usableHeight,
                       int areaWidth, int areaHeight) {
  if (!dpi) return kQuartersPerScale;
  // A density far beyond any screen's would otherwise count down for long.
  int quarters = static_cast<int>(std::min(*dpi / (kDpiPerScale / kQuartersPerScale), 256.0));
  // 144 dpi starts at 6 quarters; 800 x 600 would need 1200 x 900, so with 1100 x 850 usable it
  // drops to 5 (1000 x 750). The loop ends at 4 whether or not that fits.
  while (quarters > kQuartersPerScale && (ScaledSide(areaWidth, quarters) > usableWidth ||
                                          ScaledSide(areaHeight, quarters) > usableHeight))
    --quarters;
  // Densities below 96 count fewer than 4 quarters (72 gives 3) and are raised to 1x.
  return std::max(quarters, kQuartersPerScale);
}

int ScaleForDpi(std::optional<double> dpi, int usableWidth, int usableHeight, int areaWidth,
                int areaHeight) {
  return QuarterScaleForDpi(dpi, usableWidth, usableHeight, areaWidth, areaHeight) /
         kQuartersPerScale;
}

WindowPlan PlanWindow(std::optional<double> dpi, const ScreenRect& usable,
                      const WindowBorders& borders, int areaWidth, int areaHeight) {
  WindowPlan plan;
  plan.width = areaWidth;
  plan.height = areaHeight;
  if (usable.width <= 0 || usable.height <= 0) return plan;
  // Wide borders can leave this at 0 or below; the scale then ends at 1x and FitFrame is given at
  // least 1.
  const int roomWidth = usable.width - borders.left - borders.right;
  const int roomHeight = usable.height - borders.top - borders.bottom;
  plan.quarters = QuarterScaleForDpi(dpi, roomWidth, roomHeight, areaWidth, areaHeight);
  plan.width = ScaledSide(areaWidth, plan.quarters);
  plan.height = ScaledSide(areaHeight, plan.quarters);
  // The scale never drops below 1x, so a plan at 4 quarters may still be too large and is tested
  // again.
  if (plan.width <= roomWidth && plan.height <= roomHeight) return plan;
  // Smaller than the drawing area: the frame fills the window exactly, in
  // the area's shape, so no bars are drawn inside it.
  const FrameGeometry fitted =
      FitFrame(std::max(roomWidth, 1), std::max(roomHeight, 1), areaWidth, areaHeight);
  plan.width = fitted.width;
  plan.height = fitted.height;
  plan.placed = true;
  const int outerWidth = plan.width + borders.left + borders.right;
  const int outerHeight = plan.height + borders.top + borders.bottom;
  // The outer rectangle is centred, then the left border is added because the plan holds the
  // inside's corner.
  plan.x = usable.x + static_cast<int>(FloorDiv(usable.width - outerWidth, 2)) + borders.left;
  plan.y = usable.y + static_cast<int>(FloorDiv(usable.height - outerHeight, 2)) + borders.top;
  return plan;
}

DensityChange FollowDensity(std::optional<double> dpi, const ScreenRect& suggested,
                            const ScreenRect& usable, const WindowBorders& borders,
                            int areaWidth, int areaHeight) {
  const WindowPlan plan = PlanWindow(dpi, usable, borders, areaWidth, areaHeight);
  DensityChange change;
  change.quarters = plan.quarters;
  change.outer = {suggested.x, suggested.y, plan.width + borders.left + borders.right,
                  plan.height + borders.top + borders.bottom};
  if (plan.placed) {
    // Back from the inside's corner to the outer one.
    change.outer.x = plan.x - borders.left;
    change.outer.y = plan.y - borders.top;
  }
  return change;
}

FrameGeometry FitFrame(int windowWidth, int windowHeight, int areaWidth, int areaHeight) {
  FrameGeometry frame;
  frame.windowWidth = windowWidth;
  frame.windowHeight = windowHeight;
  // The tighter side decides: 1920 x 1080 for 800 x 600 gives min(2.4, 1.8), a frame of 1440 x
  // 1080 at x = 240.
  const double scale = std::min(static_cast<double>(windowWidth) / areaWidth,
                                static_cast<double>(windowHeight) / areaHeight);
  // At least 1, as AreaFromWindow divides by the frame's size.
  frame.width = std::max(1, static_cast<int>(std::lround(areaWidth * scale)));
  frame.height = std::max(1, static_cast<int>(std::lround(areaHeight * scale)));
  frame.x = static_cast<int>(FloorDiv(windowWidth - frame.width, 2));
  frame.y = static_cast<int>(FloorDiv(windowHeight - frame.height, 2));
  return frame;
}

int AreaFromWindow(int windowPixel, int frameOffset, int frameSize, int areaSize) {
  // Truncation would map the pixel just left of the frame to column 0, as if inside; the floor
  // gives -1.
  return static_cast<int>(FloorDiv(std::int64_t{windowPixel - frameOffset} * areaSize, frameSize));
}

PixelRect FramePixelsOf(const PixelRect& area, const FrameGeometry& frame, int areaWidth,
                        int areaHeight) {
  // Near edges round down and far edges up, so partly covered pixels count: at 1.8, columns 1 to 2
  // become 1 to 4.
  PixelRect pixels{static_cast<int>(FloorDiv(std::int64_t{area.x0} * frame.width, areaWidth)),
                   static_cast<int>(FloorDiv(std::int64_t{area.y0} * frame.height, areaHeight)),
                   static_cast<int>(CeilMulDiv(area.x1, frame.width, areaWidth)),
                   static_cast<int>(CeilMulDiv(area.y1, frame.height, areaHeight))};
  // A rectangle wholly outside the area ends with equal edges, hence empty.
  pixels.x0 = std::clamp(pixels.x0, 0, frame.width);
  pixels.y0 = std::clamp(pixels.y0, 0, frame.height);
  pixels.x1 = std::clamp(pixels.x1, 0, frame.width);
  pixels.y1 = std::clamp(pixels.y1, 0, frame.height);
  return pixels;
}

}  // namespace platform
