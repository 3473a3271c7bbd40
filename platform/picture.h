// Pictures: decoded pixels kept on the CPU, where the pointer test reads them,
// and mirrored to a texture by the renderer the first time they are drawn.
// Decoding and masking are pure; nothing here touches SDL or OpenGL.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Flag bits of LoadPicture and CreatePicture.
enum PictureFlag : int {
  kMasked = 1,    // a picture decoded without alpha: pure black becomes transparent
  kFiltered = 2,  // sampled bilinearly when drawn; nearest otherwise
  kDynamic = 8,   // pixels are written after creation
};
constexpr int kAutoPictureFlags = kMasked | kFiltered;

// Pixels as bytes R, G, B, A, row by row from the top, no padding.
struct Image {
  int width = 0;
  int height = 0;
  // False only for a picture stored without an alpha channel (an RGB or grey
  // PNG without tRNS, left unmasked): such a picture is solid everywhere.
  bool hasAlpha = false;
  std::vector<std::uint8_t> rgba;
};

// Whatever a renderer keeps for a picture (a texture); freed with the picture.
struct GpuResource {
  virtual ~GpuResource() = default;
};

struct PictureData {
  Image image;
  int flags = 0;
  float handleX = 0;  // the point placed on the drawing position, in picture pixels
  float handleY = 0;
  std::uint64_t version = 0;  // bumped by UnlockPicture so the renderer re-uploads
  mutable std::unique_ptr<GpuResource> gpu;
  mutable std::uint64_t gpuVersion = 0;
};

// A picture is shared by reference counting; none is a null pointer.
using Picture = std::shared_ptr<PictureData>;

// Decodes a PNG held in memory: every colour type, palette and tRNS become
// colour and alpha, 16-bit samples become 8-bit. Empty on any fault.
std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes);

// The mask rule for a picture decoded without alpha: each pure black pixel
// becomes transparent and takes the truncated average colour of its non-black
// 3 x 3 neighbours (black when none); every other pixel becomes opaque.
// Leaves a picture that has alpha untouched. Afterwards hasAlpha is true.
void ApplyMask(Image& image);

// Loads a PNG file with the given flags. A missing, unreadable or undecodable
// file gives none. The handle is the centre when automatic centre handles are
// on, else the top-left corner.
Picture LoadPicture(const std::string& path, int flags);

// A blank picture (all pixels transparent black, with alpha). Only one frame.
Picture CreatePicture(int width, int height, int frames, int flags);

// Locking brackets pixel writes; the new pixels show from the next drawing on.
void LockPicture(const Picture& picture, int frame);
void WritePixel(const Picture& picture, int x, int y, std::uint32_t argb);
void UnlockPicture(const Picture& picture, int frame);

// Pictures loaded after this call get their handle at their centre
// (half width, half height) while it is on.
void SetAutoMidHandle(bool on);

int PictureWidth(const Picture& picture);
int PictureHeight(const Picture& picture);
float HandleX(const Picture& picture);
float HandleY(const Picture& picture);
void SetHandle(const Picture& picture, float x, float y);

}  // namespace platform
