// The picture-overlap test behind the pointer hit test: exact, pixel by pixel,
// over the pictures' CPU pixels. Pure arithmetic; the drawing state is not read.
#pragma once

#include "platform/backend/picture_data.h"

namespace platform {

// One picture placed as for drawing: its box runs from minus the handle to
// minus the handle plus its size, is scaled and rotated (degrees, clockwise on
// screen) about the handle, then moved to (x, y).
struct Placement {
  const PictureData* picture = nullptr;
  int x = 0;
  int y = 0;
  int frame = 0;
  float rotation = 0;
  float scaleX = 1;
  float scaleY = 1;
};

// True as soon as one screen pixel is covered by a solid pixel (alpha >= 128,
// or any pixel of a picture without alpha) of both placed pictures.
// Boxes strictly apart give false at once. Each placed picture covers rows
// trunc(top) .. trunc(bottom) - 1 and on each row columns trunc(left) ..
// trunc(right) - 1 of its outline; the picture pixel used is the one nearest
// to the screen pixel's centre mapped back through the placement.
bool PicturesOverlap(const Placement& a, const Placement& b);

}  // namespace platform
