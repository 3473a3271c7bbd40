// PNG decoding from memory with libpng, and the mask that turns pure black
// into transparency for pictures stored without alpha. libpng reports faults
// by longjmp; that stays inside ReadPng and every fault becomes no picture.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "core/picture_files.h"

namespace platform {
namespace {

constexpr png_uint_32 kMaxSide = kMaxPictureSide;
constexpr std::uint64_t kMaxPixels = kMaxPicturePixels;
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
// Deflate turns one compressed byte into at most 1032 bytes, so a file too
// small to hold the pixels its header claims is refused before allocating.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
  bool ranOut;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->size - reader->offset) {
    reader->ranOut = true;
    png_error(png, "file ends early");
  }
  std::memcpy(out, reader->data + reader->offset, length);
  reader->offset += length;
}

// Faults are answered with an empty result, never with output.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Frees libpng's structures however decoding ends.
struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ReadStructs() = default;
  ~ReadStructs() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
  ReadStructs(const ReadStructs&) = delete;
  ReadStructs& operator=(const ReadStructs&) = delete;
};

// What the size check found: the picture is too large, or the file too
// small to hold it (cut short).
enum SizeVerdict : int { kSizeFine, kSizeTooLarge, kSizeFileTooShort };

SizeVerdict CheckSize(png_structp png, png_infop info, std::size_t fileSize) {
  const std::uint64_t width = png_get_image_width(png, info);
  const std::uint64_t height = png_get_image_height(png, info);
  if (width * height > kMaxPixels) return kSizeTooLarge;
  const std::uint64_t bitsPerPixel =
      std::uint64_t{png_get_channels(png, info)} * png_get_bit_depth(png, info);
  const std::uint64_t minimumStoredBytes = width * height * bitsPerPixel / 8;
  return minimumStoredBytes / kMaxDeflateRatio <= fileSize ? kSizeFine : kSizeFileTooShort;
}

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | std::uint32_t{bytes[3]};
}

// The width and height the IHDR chunk claims, read straight from the bytes:
// libpng refuses a side over the limit before it says what the side is.
bool HeaderSize(std::span<const std::uint8_t> bytes, std::uint64_t& width, std::uint64_t& height) {
  constexpr std::size_t kHeaderEnd = 8 + 8 + 8;  // signature, length and type, width and height
  if (bytes.size() < kHeaderEnd || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
  width = BigEndian32(bytes.data() + 16);
  height = BigEndian32(bytes.data() + 20);
  return true;
}

PngFault Classify(std::span<const std::uint8_t> bytes, const MemoryReader& reader,
                  SizeVerdict verdict) {
  PngFault fault;
  const bool headed = HeaderSize(bytes, fault.width, fault.height);
  const bool oversized = headed && (fault.width > kMaxSide || fault.height > kMaxSide ||
                                    fault.width * fault.height > kMaxPixels);
  if (verdict == kSizeTooLarge || oversized) fault.kind = PngFault::Kind::kTooLarge;
  else if (reader.ranOut || verdict == kSizeFileTooShort) fault.kind = PngFault::Kind::kTruncated;
  else fault.kind = PngFault::Kind::kDamaged;
  return fault;
}

// Asks libpng for 8-bit R, G, B, A rows whatever the stored format.
// Returns whether the file carries alpha (an alpha channel or tRNS).
bool RequestRgba8(png_structp png, png_infop info) {
  const int colourType = png_get_color_type(png, info);
  const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                        png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, 1, 2 and 4-bit grey to 8, tRNS to alpha
  png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  return hasAlpha;
}

// The only function libpng may longjmp into: its locals are trivially
// destructible and the pixels live in the caller's Image.
bool ReadPng(png_structp png, png_infop info, std::size_t fileSize, Image* image,
             SizeVerdict* verdict) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  *verdict = CheckSize(png, info, fileSize);
  if (*verdict != kSizeFine) return false;
  image->hasAlpha = RequestRgba8(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  image->width = static_cast<int>(png_get_image_width(png, info));
  image->height = static_cast<int>(png_get_image_height(png, info));
  const std::size_t stride = std::size_t{4} * static_cast<std::size_t>(image->width);
  if (png_get_rowbytes(png, info) != stride) return false;
  image->rgba.resize(stride * static_cast<std::size_t>(image->height));
  // Each interlace pass fills in its own pixels of the same rows.
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < image->height; ++y) {
      png_read_row(png, image->rgba.data() + stride * static_cast<std::size_t>(y), nullptr);
    }
  }
  png_read_end(png, nullptr);
  return true;
}

bool IsBlack(const std::uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

// Truncated average colour of the opaque pixels among the eight around (x, y)
// inside the picture, black when there are none. Opaque pixels keep their
// decoded colour, so they stand for the picture's non-black pixels.
void AverageOpaqueNeighbours(Image& image, int x, int y) {
  unsigned sum[3] = {0, 0, 0};
  unsigned count = 0;
  for (int ny = y - 1; ny <= y + 1; ++ny) {
    for (int nx = x - 1; nx <= x + 1; ++nx) {
      if ((nx == x && ny == y) || nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) {
        continue;
      }
      const std::uint8_t* neighbour =
          &image.rgba[(static_cast<std::size_t>(ny) * image.width + nx) * 4];
      if (neighbour[3] == 0) continue;
      for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
      ++count;
    }
  }
  std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(count ? sum[c] / count : 0);
}

}  // namespace

std::optional<Image> DecodePng(std::span<const std::uint8_t> bytes, PngFault* fault) {
  if (fault) *fault = PngFault{};
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    // The start of a signature cut short is a PNG that was truncated.
    const bool cutSignature =
        !bytes.empty() && bytes.size() < 8 && png_sig_cmp(bytes.data(), 0, bytes.size()) == 0;
    if (fault) fault->kind = cutSignature ? PngFault::Kind::kTruncated : PngFault::Kind::kNotPng;
    return std::nullopt;
  }
  ReadStructs structs;
  structs.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
  if (!structs.png) return std::nullopt;
  structs.info = png_create_info_struct(structs.png);
  if (!structs.info) return std::nullopt;
  png_set_user_limits(structs.png, kMaxSide, kMaxSide);
  png_set_chunk_malloc_max(structs.png, kMaxChunkBytes);
  // libpng sizes the buffer for a text, eXIf or sPLT chunk by the length the
  // chunk claims, whatever the file holds and despite the limit above. The
  // pixels need only IHDR, PLTE, tRNS and IDAT: every other chunk is skipped.
  png_set_keep_unknown_chunks(structs.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  MemoryReader reader{bytes.data(), bytes.size(), 0, false};
  png_set_read_fn(structs.png, &reader, ReadFromMemory);
  Image image;
  SizeVerdict verdict = kSizeFine;
  if (!ReadPng(structs.png, structs.info, bytes.size(), &image, &verdict)) {
    if (fault) *fault = Classify(bytes, reader, verdict);
    return std::nullopt;
  }
  return image;
}

// Two passes in place: the first marks black pixels transparent and every
// other pixel opaque, the second colours each transparent pixel from its
// opaque neighbours, whose colours the mask never changes.
void ApplyMask(Image& image) {
  if (image.hasAlpha) return;
  image.hasAlpha = true;
  bool anyBlack = false;
  for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
    const bool black = IsBlack(&image.rgba[at]);
    image.rgba[at + 3] = black ? 0 : 255;
    anyBlack = anyBlack || black;
  }
  if (!anyBlack) return;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] == 0) {
        AverageOpaqueNeighbours(image, x, y);
      }
    }
  }
}

}  // namespace platform
