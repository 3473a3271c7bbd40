// What a picture holds: decoded pixels kept on the CPU, where the pointer
// test reads them, and the number under which a renderer keeps the texture
// it mirrors them to the first time they are drawn. What is done with them
// (decoding, masking, the 2x twins) is core work: platform/core/picture_files.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/gpu_id.h"
#include "platform/picture.h"

namespace platform {

// Pixels as bytes R, G, B, A, row by row from the top, no padding.
struct Image {
  int width = 0;
  int height = 0;
  // False only for a picture stored without an alpha channel (an RGB or grey
  // PNG without tRNS, left unmasked): such a picture is solid everywhere.
  bool hasAlpha = false;
  std::vector<std::uint8_t> rgba;
};

// Shared so that a drawing kept for comparison with the next frame keeps
// its picture alive (weak_from_this is empty for one not made shared).
struct PictureData : std::enable_shared_from_this<PictureData> {
  Image image;
  int flags = 0;
  float handleX = 0;  // the point placed on the drawing position, in picture pixels
  float handleY = 0;
  std::uint64_t version = 0;  // bumped by UnlockPicture so the renderer re-uploads
  // What a renderer keys the picture's texture by; the texture goes with the
  // renderer, or soon after the picture (renderer_gl.h).
  GpuId gpuId;
  // The file of its twice-as-large twin for windows drawn above 1x, as the
  // loader was given it (empty for none, and for a blank picture), and the
  // twin, looked for on first use.
  std::string sharpPath;
  mutable std::shared_ptr<const PictureData> sharp;
  mutable bool sharpLookedFor = false;
  // The twin resampled to a fractional scale (quarters of 1x, 0 for none
  // made yet), or none when it has no twin.
  mutable std::shared_ptr<const PictureData> atScale;
  mutable int atScaleQuarters = 0;
  // Whether every pixel is opaque, for the version it was found for
  // (IsOpaque, picture_files.h).
  mutable std::uint64_t opaqueVersion = ~std::uint64_t{0};
  mutable bool opaque = false;
};

}  // namespace platform
