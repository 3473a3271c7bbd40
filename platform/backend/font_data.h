// What a font holds: antialiased coverage glyphs packed in one atlas, and
// the texture number a renderer uploads the atlas under. The built-in
// fallback and the text layout over the glyphs are core work:
// platform/core/text_layout.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/gpu_id.h"
#include "platform/font.h"

namespace platform {

// Finds a std::string key by a string_view without making a string of it.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Glyph {
  char32_t code = 0;
  int advance = 0;  // whole pixels
  int left = 0;     // bitmap's left edge from the pen position
  int top = 0;      // bitmap's top edge below the line box's top (the ascender line)
  int width = 0;
  int height = 0;
  int atlasX = 0;   // where the coverage sits in the atlas
  int atlasY = 0;
};

// Shared for the same reason as a picture (picture_data.h).
struct FontData : std::enable_shared_from_this<FontData> {
  int pixelSize = 0;   // the size the face accepted
  int lineHeight = 0;  // whole pixels
  int ascender = 0;    // whole pixels
  std::vector<Glyph> glyphs;  // sorted by code
  int atlasWidth = 0;
  int atlasHeight = 0;
  std::vector<std::uint8_t> atlas;  // 8-bit coverage, atlasWidth x atlasHeight
  bool filtered = false;            // glyphs are drawn without filtering
  GpuId gpuId;  // what a renderer keys the atlas's texture by (picture_data.h)
  // The file the font was loaded from (empty for the built-in font), and the
  // same face rendered at larger sizes for a window drawn above 1x, made on
  // first use: (size asked for in 64ths of a pixel, the font or none when it
  // failed).
  std::string sourcePath;
  mutable std::vector<std::pair<int, std::shared_ptr<const FontData>>> scaledTwins;
  // Widths TextWidth measured: the menu centres the same few texts on every
  // pass, and measuring them again was most of an idle pass's own work. Kept
  // by the drawing thread alone, and emptied when it grows past a screenful.
  mutable std::unordered_map<std::string, int, TextHash, std::equal_to<>> measuredWidths;
};

}  // namespace platform
