// Where a drawn box lands in the drawing area: the corner arithmetic shared by
// pictures, filled rectangles and glyphs. Pure; the renderer turns the corners
// into vertices.
#pragma once

namespace platform {

// Corners in drawing-area pixels, in the order top-left, top-right,
// bottom-right, bottom-left of the unplaced box.
struct Quad {
  float x[4];
  float y[4];
};

// A width x height box whose point (handleX, handleY) is placed on (x, y):
// each corner c becomes (x, y) + R(rotation) * (S(scaleX, scaleY) * (c - handle)).
// Rotation is in degrees, clockwise on screen (y grows downwards).
Quad PlaceBox(float width, float height, float handleX, float handleY, float x, float y,
              float scaleX, float scaleY, float rotationDegrees);

}  // namespace platform
