// A picture shrunk (or grown) to another size by area: each new pixel is the
// average of the source pixels it covers, weighted by how much of each it
// covers, with colour weighted by alpha, as the art's own generator makes
// its smaller pictures from finer ones. Made once per picture and scale;
// drawn pixel for pixel. Pure.
#pragma once

#include "backend/picture_data.h"

namespace platform {

// The source resampled to width x height (R, G, B, A bytes, rounded to
// nearest). A pixel no source alpha reaches keeps the plain average of its
// colours, so filtering it later shows no dark fringe. Empty for an empty
// source or size.
Image AreaResample(const Image& source, int width, int height);

}  // namespace platform
