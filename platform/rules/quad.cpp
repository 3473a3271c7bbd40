// The corner arithmetic shared by the renderer and the overlap test.
#include "rules/quad.h"

#include <cmath>
#include <numbers>

namespace platform {

Turn TurnOf(float degrees) {
  // No turn is by far the common case: every glyph of every text.
  if (degrees == 0) return {};
  const float quarters = std::fmod(degrees, 360.0f) / 90.0f;
  if (quarters == std::round(quarters)) {
    static constexpr Turn kQuarterTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    return kQuarterTurns[(static_cast<int>(quarters) % 4 + 4) % 4];
  }
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

Quad PlaceBox(float width, float height, float handleX, float handleY, float x, float y,
              float scaleX, float scaleY, float rotationDegrees) {
  const float cornerX[4] = {0, width, width, 0};
  const float cornerY[4] = {0, 0, height, height};
  const Turn turn = TurnOf(rotationDegrees);
  Quad quad;
  for (int i = 0; i < 4; ++i) {
    const float dx = (cornerX[i] - handleX) * scaleX;
    const float dy = (cornerY[i] - handleY) * scaleY;
    quad.x[i] = x + turn.cosine * dx - turn.sine * dy;
    quad.y[i] = y + turn.sine * dx + turn.cosine * dy;
  }
  return quad;
}

}  // namespace platform
