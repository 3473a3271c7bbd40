// The picture-overlap test behind the pointer hit test: exact, pixel by pixel,
// over the pictures' CPU pixels, on outlines placed exactly as the renderer
// places its quads (quad.h). Pure arithmetic; the drawing state is not read.
#pragma once

#include "backend/picture_data.h"

namespace platform {

// True as soon as one screen pixel is covered by a solid pixel (alpha >= 128,
// or any pixel of a picture without alpha) of both placed pictures.
// Boxes strictly apart give false at once. Each placed picture covers rows
// trunc(top) .. trunc(bottom) - 1 and on each row columns trunc(left) ..
// trunc(right) - 1 of its outline; the picture pixel used is the one nearest
// to the screen pixel's centre mapped back through the placement.
bool PicturesOverlap(const Placement& a, const Placement& b);

}  // namespace platform
