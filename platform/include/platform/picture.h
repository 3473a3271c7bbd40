// Pictures as the menu sees them: a shared handle to decoded pixels, loaded
// from PNG files or made blank and written, with a size and a handle (the
// point placed on the drawing position). What a picture holds and how it
// reaches the screen are the platform's business.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Flag bits of LoadPicture and CreatePicture.
enum PictureFlag : int {
  kMasked = 1,    // a picture decoded without alpha: pure black becomes transparent
  kFiltered = 2,  // sampled bilinearly when drawn; nearest otherwise
  kDynamic = 8,   // pixels are written after creation
};
constexpr int kAutoPictureFlags = kMasked | kFiltered;

struct PictureData;

// A picture is shared by reference counting: it lives while any handle to
// it does, its texture with it. None is a null pointer.
using Picture = std::shared_ptr<PictureData>;

// A picture placed as for drawing, for the overlap test (PicturesCollide in
// draw.h): its box runs from minus the handle to minus the handle plus its
// size, is scaled and turned about the handle, then moved to (x, y).
struct Placement {
  const PictureData* picture = nullptr;  // not owned: Picture::get() of a live picture
  float x = 0;  // drawing-area pixels; may be fractional
  float y = 0;
  int frame = 0;       // pictures hold one frame: 0
  float rotation = 0;  // degrees, clockwise on the screen
  float scaleX = 1;
  float scaleY = 1;
};

// Loads a PNG file (a path from the current directory) with the given flags.
// A missing, unreadable, oversized (a file over 64 MiB, a side over 16384
// pixels, over 64 Mi pixels in all) or undecodable file gives none. The handle is the centre when automatic
// centre handles are on, else the top-left corner.
Picture LoadPicture(const std::string& path, int flags);
// The same; when it gives none, *why says why in words that follow the
// path: "is missing", "cannot be read", "is not a file", "is not a PNG", "is
// truncated", "is damaged", "is too large: W × H pixels, over the limit of
// ...". Empty when the picture loaded.
Picture LoadPicture(const std::string& path, int flags, std::string* why);

// A picture's file, and the file of the same picture drawn at twice its
// width and height (paths from the current directory; empty for none).
struct PictureFiles {
  std::string path;
  std::string sharpPath;
};
// Loads files.path as above. A window drawn above 1x shows the picture from
// files.sharpPath, read when first drawn so; without it, or when it is
// missing, broken or not exactly twice the size, from the picture smoothed.
Picture LoadPicture(const PictureFiles& files, int flags, std::string* why = nullptr);

// Starts reading and decoding these PNG files, in order, on one worker
// thread, so that the work overlaps what needs nothing from them (opening the
// window). A later LoadPicture of the same path takes the decoded pixels,
// waiting while they are still being decoded, and decodes the file itself
// when the worker has not reached it or could not decode it: a load gives
// and fails exactly as without the prefetch. Pixels prefetched and never
// loaded are freed when the program ends.
void PrefetchPictures(std::span<const std::string> paths);

// A blank picture, width x height pixels (both above 0), every pixel
// transparent black. Frames must be 1. Never none.
Picture CreatePicture(int width, int height, int frames, int flags);

// Locking brackets pixel writes to frame 0; the new pixels show from the
// next drawing after UnlockPicture. None is a programmer error (asserted);
// it does nothing.
void LockPicture(const Picture& picture, int frame);
// Sets the pixel at (x, y), counted from the top-left in picture pixels, to
// a colour given as 0xAARRGGBB. A pixel outside the picture is ignored.
void WritePixel(const Picture& picture, int x, int y, std::uint32_t argb);
void UnlockPicture(const Picture& picture, int frame);

// Pictures loaded after this call get their handle at their centre
// (half width, half height) while it is on. Off at start.
void SetAutoMidHandle(bool on);

// Size in pixels, and the handle in picture pixels from the top-left corner
// (it may be fractional, or outside the picture). None is a programmer error
// (asserted); it gives 0, and SetHandle does nothing.
int PictureWidth(const Picture& picture);
int PictureHeight(const Picture& picture);
float HandleX(const Picture& picture);
float HandleY(const Picture& picture);
void SetHandle(const Picture& picture, float x, float y);

}  // namespace platform
