// Pictures on the CPU: loading PNG files (decoded ahead on a worker thread
// when the start-up names them), blank pictures whose pixels are written
// afterwards, sizes and handles. The renderer uploads them later; nothing
// here touches SDL or OpenGL.
#include <cassert>
#include <utility>

#include "core/picture_files.h"
#include "core/prefetches.h"
#include "core/read_file.h"
#include "rules/area_resample.h"

namespace platform {
namespace {

struct PictureState {
  bool autoMidHandle = false;
};

PictureState pictureState;

void MaskIfAsked(std::optional<Image>& image, int flags) {
  if (image && (flags & kMasked)) ApplyMask(*image);
}

// Only the decoding runs on the worker; masking, handles and everything else
// a load does stay with LoadPicture on the caller's thread. Destroyed when
// the program ends: the worker is stopped and joined then.
PicturePrefetcher prefetch([](const std::string& path) { return ReadPngFile(path); });

}  // namespace

void PrefetchPictures(std::span<const std::string> paths) { prefetch.Queue(paths); }

PicturePrefetcher& PicturePrefetch() { return prefetch; }

namespace {

std::string DescribePngFault(const PngFault& fault) {
  switch (fault.kind) {
    case PngFault::Kind::kNone: return {};
    case PngFault::Kind::kNotPng: return "is not a PNG";
    case PngFault::Kind::kTruncated: return "is truncated";
    case PngFault::Kind::kDamaged: return "is damaged";
    case PngFault::Kind::kTooLarge: break;
  }
  return "is too large: " + std::to_string(fault.width) + " \u00D7 " +
         std::to_string(fault.height) + " pixels, over the limit of " +
         std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPicturePixels) +
         " in all";
}

}  // namespace

std::optional<Image> ReadPngFile(const std::string& path, std::string* why) {
  if (why) why->clear();
  FileFault fileFault = FileFault::kNone;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path, &fileFault);
  if (!bytes) {
    if (why) *why = DescribeFileFault(fileFault);
    return std::nullopt;
  }
  PngFault pngFault;
  std::optional<Image> image = DecodePng(*bytes, &pngFault);
  if (!image && why) *why = DescribePngFault(pngFault);
  return image;
}

bool AllOpaque(const Image& image) {
  if (!image.hasAlpha) return true;
  for (std::size_t at = 3; at < image.rgba.size(); at += 4) {
    if (image.rgba[at] != 255) return false;
  }
  return true;
}

namespace {

// The twin's pixels, masked as the picture was, when the twin is exactly
// twice the picture's size.
std::optional<Image> ReadTwin(const PictureData& picture) {
  if (picture.sharpPath.empty()) return std::nullopt;
  std::optional<Image> image = ReadPngFile(picture.sharpPath);
  MaskIfAsked(image, picture.flags);
  if (!image || image->width != 2 * picture.image.width ||
      image->height != 2 * picture.image.height)
    return std::nullopt;
  return image;
}

std::shared_ptr<PictureData> PictureOf(Image image, int flags) {
  auto made = std::make_shared<PictureData>();
  made->image = std::move(image);
  made->flags = flags;
  return made;
}

}  // namespace

const PictureData* SharpPicture(const PictureData& picture) {
  if (picture.version != 0) return nullptr;
  if (picture.sharpLookedFor) return picture.sharp.get();
  picture.sharpLookedFor = true;
  if (std::optional<Image> twin = ReadTwin(picture))
    picture.sharp = PictureOf(std::move(*twin), picture.flags);
  return picture.sharp.get();
}

// Made from the file rather than from a kept twin: a window at 150 % needs
// the resampled pictures alone, and keeping the twins too would hold twice
// the pixels.
const PictureData* PictureAtScale(const PictureData& picture, int quarters) {
  if (picture.version != 0) return nullptr;
  if (picture.atScaleQuarters == quarters) return picture.atScale.get();
  picture.atScaleQuarters = quarters;
  picture.atScale.reset();
  std::optional<Image> twin;
  if (picture.sharpLookedFor) {
    if (picture.sharp) twin = picture.sharp->image;
  } else {
    twin = ReadTwin(picture);
  }
  if (twin) {
    // Rounded down: drawn from the first window pixel of its corner's area
    // pixel, the picture then never reaches past the window pixels that its
    // place covers at this scale, which are all the scene redraws of it.
    picture.atScale = PictureOf(AreaResample(*twin, picture.image.width * quarters / 4,
                                             picture.image.height * quarters / 4),
                                picture.flags);
  }
  return picture.atScale.get();
}

Picture LoadPicture(const std::string& path, int flags) {
  return LoadPicture(PictureFiles{path, {}}, flags);
}

Picture LoadPicture(const std::string& path, int flags, std::string* why) {
  return LoadPicture(PictureFiles{path, {}}, flags, why);
}

Picture LoadPicture(const PictureFiles& files, int flags, std::string* why) {
  if (why) why->clear();
  // A prefetch that failed is not trusted with the verdict: the file is read
  // again here, so a missing or broken file fails as it always has, and
  // says why.
  std::optional<Image> image = prefetch.Take(files.path);
  if (!image) image = ReadPngFile(files.path, why);
  MaskIfAsked(image, flags);
  if (!image) return nullptr;
  auto picture = std::make_shared<PictureData>();
  picture->image = std::move(*image);
  picture->flags = flags;
  picture->sharpPath = files.sharpPath;
  if (pictureState.autoMidHandle) {
    picture->handleX = static_cast<float>(picture->image.width) / 2.0f;
    picture->handleY = static_cast<float>(picture->image.height) / 2.0f;
  }
  return picture;
}

Picture CreatePicture(int width, int height, int frames, int flags) {
  assert(frames == 1 && "CreatePicture: pictures have exactly one frame");
  assert(width > 0 && height > 0 && "CreatePicture: width and height must be positive");
  (void)frames;
  auto picture = std::make_shared<PictureData>();
  picture->image.width = width;
  picture->image.height = height;
  picture->image.hasAlpha = true;
  picture->image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  picture->flags = flags;
  return picture;
}

void LockPicture(const Picture& picture, int frame) {
  assert(picture && "LockPicture: no picture");
  assert(frame == 0 && "LockPicture: pictures have only frame 0");
  (void)picture;
  (void)frame;
}

void WritePixel(const Picture& picture, int x, int y, std::uint32_t argb) {
  assert(picture && "WritePixel: no picture");
  if (!picture) return;
  Image& image = picture->image;
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  pixel[0] = static_cast<std::uint8_t>(argb >> 16);
  pixel[1] = static_cast<std::uint8_t>(argb >> 8);
  pixel[2] = static_cast<std::uint8_t>(argb);
  pixel[3] = static_cast<std::uint8_t>(argb >> 24);
}

void UnlockPicture(const Picture& picture, int frame) {
  assert(picture && "UnlockPicture: no picture");
  assert(frame == 0 && "UnlockPicture: pictures have only frame 0");
  (void)frame;
  if (picture) ++picture->version;
}

void SetAutoMidHandle(bool on) { pictureState.autoMidHandle = on; }

int PictureWidth(const Picture& picture) {
  assert(picture && "PictureWidth: no picture");
  return picture ? picture->image.width : 0;
}

int PictureHeight(const Picture& picture) {
  assert(picture && "PictureHeight: no picture");
  return picture ? picture->image.height : 0;
}

float HandleX(const Picture& picture) {
  assert(picture && "HandleX: no picture");
  return picture ? picture->handleX : 0;
}

float HandleY(const Picture& picture) {
  assert(picture && "HandleY: no picture");
  return picture ? picture->handleY : 0;
}

void SetHandle(const Picture& picture, float x, float y) {
  assert(picture && "SetHandle: no picture");
  if (!picture) return;
  picture->handleX = x;
  picture->handleY = y;
}

}  // namespace platform
