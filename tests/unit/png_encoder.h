// Small PNG files made in memory by libpng's own writer, so each decoding
// and loading test builds exactly the file it needs. Also helpers to reach
// and repair chunks when a test damages a file on purpose.
#pragma once

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace pngtest {

struct PngRecipe {
  int width = 1;
  int height = 1;
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  int compressionLevel = 6;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> paletteAlpha;    // tRNS of a palette picture
  std::optional<png_color_16> transparent;  // tRNS of a grey or RGB picture
  std::vector<std::uint8_t> rows;           // stored samples, rows packed back to back
};

inline std::size_t RowBytes(const PngRecipe& recipe) {
  int channels = 1;
  switch (recipe.colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
  }
  return (static_cast<std::size_t>(recipe.width) * channels * recipe.bitDepth + 7) / 8;
}

inline void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void NoFlush(png_structp) {}
[[noreturn]] inline void FailWrite(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void IgnoreWarning(png_structp, png_const_charp) {}

// libpng may longjmp here; all locals are trivially destructible.
inline bool WritePng(png_structp png, png_infop info, const PngRecipe& recipe, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(recipe.width),
               static_cast<png_uint_32>(recipe.height), recipe.bitDepth, recipe.colourType,
               recipe.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, recipe.compressionLevel);
  if (!recipe.palette.empty()) {
    png_set_PLTE(png, info, recipe.palette.data(), static_cast<int>(recipe.palette.size()));
  }
  if (!recipe.paletteAlpha.empty()) {
    png_set_tRNS(png, info, recipe.paletteAlpha.data(), static_cast<int>(recipe.paletteAlpha.size()),
                 nullptr);
  }
  if (recipe.transparent) png_set_tRNS(png, info, nullptr, 0, &*recipe.transparent);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// The encoded file, or empty if libpng refused the description.
inline std::vector<std::uint8_t> EncodePng(const PngRecipe& recipe) {
  std::vector<std::uint8_t> out;
  std::vector<png_bytep> rows;
  auto* samples = const_cast<std::uint8_t*>(recipe.rows.data());
  for (int y = 0; y < recipe.height; ++y) rows.push_back(samples + RowBytes(recipe) * y);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailWrite, IgnoreWarning);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  const bool written = WritePng(png, info, recipe, rows.data());
  png_destroy_write_struct(&png, &info);
  if (!written) out.clear();
  return out;
}

inline std::size_t ChunkLength(const std::vector<std::uint8_t>& png, std::size_t at) {
  return (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
         (std::size_t{png[at + 2]} << 8) | png[at + 3];
}

// Offset of the length field of the first chunk of this type, or none.
inline std::optional<std::size_t> FindChunk(const std::vector<std::uint8_t>& png,
                                            const char* type) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    at += ChunkLength(png, at) + 12;
  }
  return std::nullopt;
}

inline void PutBigEndian(std::vector<std::uint8_t>& png, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// Rewrites the CRC of the chunk at `at` to match its type and data.
inline void FixCrc(std::vector<std::uint8_t>& png, std::size_t at) {
  const std::size_t length = ChunkLength(png, at);
  const auto crc = crc32(0, &png[at + 4], static_cast<uInt>(length + 4));
  PutBigEndian(png, at + 8 + length, static_cast<std::uint32_t>(crc));
}

}  // namespace pngtest
