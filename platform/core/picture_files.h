// What the core does with pictures, pure and without SDL or OpenGL: decoding
// and masking PNG files, and loading a picture's twice-as-large twin.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "backend/picture_data.h"

namespace platform {

// Every pixel has alpha 255, or the picture was stored without alpha: drawn
// at full alpha it hides what lies under it, so blending it changes nothing.
bool AllOpaque(const Image& image);

// AllOpaque for the picture's pixels as they are now, scanned once for each
// version of them: the scene asks it of the background every frame
// that changed, the renderer of every picture it draws.
inline bool IsOpaque(const PictureData& picture) {
  if (picture.opaqueVersion != picture.version) {
    picture.opaque = AllOpaque(picture.image);
    picture.opaqueVersion = picture.version;
  }
  return picture.opaque;
}

// The picture at twice the width and height from the picture's sharpPath,
// loaded with the same flags on first use and kept with the picture; null
// when it has none, it is missing, broken or not exactly twice the size, or
// the picture's pixels were written after loading.
const PictureData* SharpPicture(const PictureData& picture);

// The picture as a window at a fractional desktop scale shows it: its twin
// (loaded as SharpPicture loads it, but not kept) resampled by area to
// floor(width x quarters / 4) x floor(height x quarters / 4), made on first
// use at that scale and kept with the picture until another scale is asked
// for. Null where SharpPicture has no twin.
const PictureData* PictureAtScale(const PictureData& picture, int quarters);

// Art is at most a few megapixels; these bounds only keep a hostile file
// from making us allocate or work without end.
constexpr std::uint32_t kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{64} << 20;

// Why bytes gave no picture. kTooLarge carries the size the header claims.
struct PngFault {
  enum class Kind { kNone, kNotPng, kTruncated, kTooLarge, kDamaged };
  Kind kind = Kind::kNone;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// Decodes a PNG held in memory: every colour type, palette and tRNS become
// colour and alpha, 16-bit samples become 8-bit. Empty on any fault, with
// the reason in *fault when it is given.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, PngFault* fault = nullptr);

// Reads and decodes a PNG file: empty when it is missing, not a regular
// file, over 64 MiB or not a picture (DecodePng); then *why, when given,
// says which in words that follow the path ("is missing", "is not a PNG",
// "is too large: 16000 × 12000 pixels, over the limit ..."). Safe on any
// thread.
std::optional<Image> ReadPngFile(const std::string& path, std::string* why = nullptr);

// The mask rule for a picture decoded without alpha: each pure black pixel
// becomes transparent and takes the truncated average colour of its non-black
// 3 x 3 neighbours (black when none); every other pixel becomes opaque.
// Leaves a picture that has alpha untouched. Afterwards hasAlpha is true.
void ApplyMask(Image& image);

}  // namespace platform
