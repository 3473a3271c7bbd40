// Pictures as the menu sees them: a shared handle to decoded pixels, loaded
// from PNG files or made blank and written, with a size and a handle (the
// point placed on the drawing position). What a picture holds and how it
// reaches the screen are the platform's business.
#pragma once

#include <cstdint>
#include <memory>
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

// A picture is shared by reference counting; none is a null pointer.
using Picture = std::shared_ptr<PictureData>;

// A picture placed as for drawing, for the overlap test (PicturesCollide in
// draw.h): its box runs from minus the handle to minus the handle plus its
// size, is scaled and turned about the handle, then moved to (x, y).
struct Placement {
  const PictureData* picture = nullptr;  // not owned; Picture::get()
  float x = 0;  // drawing-area pixels; may be fractional
  float y = 0;
  int frame = 0;       // pictures hold one frame: 0
  float rotation = 0;  // degrees, clockwise on screen
  float scaleX = 1;
  float scaleY = 1;
};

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
