// What a font holds: antialiased coverage glyphs packed in one atlas, plus
// the built-in 8 x 16 fallback, and the text layout over them. Pure FreeType
// and arithmetic; the renderer uploads the atlas and keeps its texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/gpu_id.h"
#include "platform/font.h"

namespace platform {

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
  // first use: (size asked for, the font or none when it failed).
  std::string sourcePath;
  mutable std::vector<std::pair<int, std::shared_ptr<const FontData>>> scaledTwins;
};

// Blocks until the worker has rendered every font PrefetchFonts queued so
// far (tests use it to know that a load takes the worker's font).
void WaitForFontPrefetches();

// The built-in font: fixed 8 x 16 cells, advance 8, line height 16, codes
// 32..127 and U+00A9, U+00D7. Built on first use and kept until the program
// ends.
const Font& FallbackFont();

// The glyph for a code, or null when the font has none. The pointer lives as
// long as the font.
const Glyph* FindGlyph(const FontData& font, char32_t code);

// The font's face rendered at `pixelSize` (the size a scaled window draws
// its text at), loaded on first use and kept with the font; null for the
// built-in font or when the face cannot be loaded again.
const FontData* ScaledFont(const FontData& font, int pixelSize);

// Sum of the whole-pixel advances of the text's glyphs (UTF-8 in); characters
// without a glyph add nothing; no kerning.
int MeasureText(const FontData& font, std::string_view utf8);

// Calls visit(glyph, left, top) for every glyph of the text laid out from the
// line box's top-left corner (x, y), unscaled; positions are in pixels.
template <typename Visit>
void LayOutText(const FontData& font, std::string_view utf8, Visit visit);

// The glyph for the UTF-8 character at `index`, which moves past it (at
// least one byte); null when the font has none. Malformed bytes read as
// U+FFFD, one byte each.
const Glyph* NextGlyph(const FontData& font, std::string_view utf8, std::size_t& index);

template <typename Visit>
void LayOutText(const FontData& font, std::string_view utf8, Visit visit) {
  int pen = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Glyph* glyph = NextGlyph(font, utf8, i);
    if (!glyph) continue;
    visit(*glyph, pen + glyph->left, glyph->top);
    pen += glyph->advance;
  }
}

}  // namespace platform
