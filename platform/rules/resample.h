// A picture resampled the way a GPU samples a texture drawn over a
// rectangle that need not lie on whole pixels: each covered pixel takes the
// texel (nearest) or the bilinear mix of four texels (linear, clamped at the
// edges) under its centre. The software path draws a stretched or shifted
// picture from this, copied whole pixel for whole pixel, so it shows what
// the GPU back ends show and a part redrawn alone matches the whole. Pure.
#pragma once

#include "backend/draw_target.h"
#include "backend/picture_data.h"

namespace platform {

// Where a picture lands, in target pixels: its left and top edges and its
// size, any of them fractional.
struct TexturePlacement {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const TexturePlacement&) const = default;
};

// The whole pixels whose centres the placement covers, as a GPU fills them:
// columns ceil(x - 0.5) up to ceil(x + width - 0.5), rows likewise.
PixelRect CoveredPixels(const TexturePlacement& placement);

// The covered pixels' colours (R, G, B, A bytes, rounded to nearest), as
// an image of CoveredPixels' size. Empty for an empty source or placement.
Image Resample(const Image& source, const TexturePlacement& placement, bool linear);

}  // namespace platform
