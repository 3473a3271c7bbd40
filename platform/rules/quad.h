// Where a placed box lands in the drawing area: the one corner arithmetic
// behind the renderer's quads (pictures, filled rectangles, glyphs) and the
// overlap test's outlines, so what is tested is what is drawn. Pure.
#pragma once

namespace platform {

// Corners in drawing-area pixels, in the order top-left, top-right,
// bottom-right, bottom-left of the unplaced box.
struct Quad {
  float x[4];
  float y[4];
};

// The cosine and sine of a turn. Every whole number of quarter turns comes
// out exact (0, 1 or -1), so a picture turned by 90 degrees lands on the
// same whole pixels as an unturned one.
struct Turn {
  float cosine = 1;
  float sine = 0;
};
Turn TurnOf(float degrees);

// A width x height box whose point (handleX, handleY) is placed on (x, y):
// each corner c becomes (x, y) + R(rotation) * (S(scaleX, scaleY) * (c - handle)).
// Rotation is in degrees, clockwise on screen (y grows downwards).
Quad PlaceBox(float width, float height, float handleX, float handleY, float x, float y,
              float scaleX, float scaleY, float rotationDegrees);

}  // namespace platform
