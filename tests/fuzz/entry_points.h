// What the fuzzers feed their inputs to, shared with the unit test that
// decodes every kept crash and seed: the same calls and the same checks.
// Each returns an empty string when the result is sound, else what is wrong.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/picture_files.h"
#include "core/text_layout.h"

namespace fuzz {

// A picture as the menu loads it: decoded, then masked. A file that decodes
// must give exactly its pixels, and the mask must leave every pixel with alpha.
inline std::string CheckPng(std::span<const std::uint8_t> bytes) {
  std::optional<platform::Image> image = platform::DecodePng(bytes);
  if (!image) return "";
  if (image->width <= 0 || image->height <= 0) return "decoded to an empty size";
  const std::size_t pixels = static_cast<std::size_t>(image->width) * image->height;
  if (image->rgba.size() != pixels * 4) return "pixel buffer does not match the size";
  const bool hadAlpha = image->hasAlpha;
  const std::vector<std::uint8_t> before = image->rgba;
  platform::ApplyMask(*image);
  if (!image->hasAlpha) return "masking left the picture without alpha";
  if (image->rgba.size() != pixels * 4) return "masking changed the buffer size";
  if (hadAlpha && image->rgba != before) return "masking changed a picture with alpha";
  for (std::size_t i = 0; i < pixels && !hadAlpha; ++i) {
    const std::uint8_t* was = &before[i * 4];
    const std::uint8_t alpha = image->rgba[i * 4 + 3];
    const bool black = was[0] == 0 && was[1] == 0 && was[2] == 0;
    if (alpha != (black ? 0 : 255)) return "mask gave the wrong alpha";
  }
  return "";
}

// Texts the menu measures, and bytes that are not UTF-8.
constexpr std::string_view kTexts[] = {
    "Launch Game!", "Please Wait...", "Share on Twitter", "caf\xC3\xA9 \xE2\x82\xAC",
    "\xFF\xC0\x80\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82", ""};

// Sizes the menu asks for first, then odd ones. The first input byte picks one.
constexpr int kSizes[] = {14, 18, 24, 1, 2, 7, 40, 64};

inline std::string CheckFontData(const platform::FontData& font, int requested) {
  if (font.pixelSize < 1 || font.pixelSize > requested) return "accepted size out of range";
  if (font.lineHeight <= 0) return "line height not positive";
  if (font.atlasWidth <= 0 || font.atlasHeight <= 0) return "empty atlas";
  if (font.atlas.size() != static_cast<std::size_t>(font.atlasWidth) * font.atlasHeight)
    return "atlas buffer does not match its size";
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const platform::Glyph& glyph = font.glyphs[i];
    if (i > 0 && font.glyphs[i - 1].code >= glyph.code) return "glyphs not sorted by code";
    if (glyph.width < 0 || glyph.height < 0 || glyph.atlasX < 0 || glyph.atlasY < 0 ||
        glyph.atlasX + glyph.width > font.atlasWidth ||
        glyph.atlasY + glyph.height > font.atlasHeight)
      return "glyph outside the atlas";
    if (platform::FindGlyph(font, glyph.code) != &glyph) return "glyph not found by its code";
  }
  return "";
}

inline std::string CheckTextMeasuring(const platform::FontData& font,
                                      std::span<const std::uint8_t> bytes) {
  const std::string_view ownText(reinterpret_cast<const char*>(bytes.data()),
                                 bytes.size() < 48 ? bytes.size() : 48);
  auto agrees = [&](std::string_view text) {
    long long sum = 0;
    platform::LayOutText(font, text, [&](const platform::Glyph& glyph, int, int) {
      sum += glyph.advance;
    });
    return sum == platform::MeasureText(font, text);
  };
  for (std::string_view text : kTexts) {
    if (!agrees(text)) return "layout and measure disagree";
  }
  return agrees(ownText) ? "" : "layout and measure disagree on the input's own bytes";
}

// Loads a font from bytes through a file in memory, since the loader reads
// from a path as the menu does. None when the loader refuses it.
inline platform::Font LoadFontFromBytes(std::span<const std::uint8_t> file, int size) {
  const int fd = memfd_create("fuzz-font", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  std::size_t written = 0;
  while (written < file.size()) {
    const ssize_t got = write(fd, file.data() + written, file.size() - written);
    if (got <= 0) break;
    written += static_cast<std::size_t>(got);
  }
  platform::Font font;
  if (written == file.size()) font = platform::LoadFont("/proc/self/fd/" + std::to_string(fd), size);
  close(fd);
  return font;
}

// The size an input asks for: its first byte picks one of kSizes.
inline int FontSizeOf(std::span<const std::uint8_t> bytes) {
  return kSizes[bytes[0] % std::size(kSizes)];
}

// The first byte picks the size; the rest is the font file.
inline std::string CheckFont(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return "";
  const int size = FontSizeOf(bytes);
  const platform::Font font = LoadFontFromBytes(bytes.subspan(1), size);
  if (!font) return "";
  std::string fault = CheckFontData(*font, size);
  if (fault.empty()) fault = CheckTextMeasuring(*font, bytes.subspan(1));
  return fault;
}

}  // namespace fuzz
