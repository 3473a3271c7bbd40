#include "platform/core/quad.h"

#include <cmath>
#include <numbers>

namespace platform {

Quad PlaceBox(float width, float height, float handleX, float handleY, float x, float y,
              float scaleX, float scaleY, float rotationDegrees) {
  const float cornerX[4] = {0, width, width, 0};
  const float cornerY[4] = {0, 0, height, height};
  // Rotation 0 is by far the common case; skipping the trigonometry keeps
  // whole-pixel placements exactly whole.
  float c = 1, s = 0;
  if (rotationDegrees != 0) {
    const double radians = rotationDegrees * std::numbers::pi / 180.0;
    c = static_cast<float>(std::cos(radians));
    s = static_cast<float>(std::sin(radians));
  }
  Quad quad;
  for (int i = 0; i < 4; ++i) {
    const float dx = (cornerX[i] - handleX) * scaleX;
    const float dy = (cornerY[i] - handleY) * scaleY;
    quad.x[i] = x + c * dx - s * dy;
    quad.y[i] = y + s * dx + c * dy;
  }
  return quad;
}

}  // namespace platform
