// The built-in font used when no font file could be loaded: fixed 8 x 16
// cells for codes 32 to 127 and the few beyond them that the menu's own
// texts and messages use (the copyright and multiplication signs), built once
// from 1-bit glyph rows compiled into the program, so text stays readable
// with no font file at all.
#include "core/text_layout.h"

#include <cstddef>
#include <iterator>

namespace platform {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kAscender = 12;  // the glyphs' baseline is below their twelfth row
constexpr int kAtlasColumns = 16;
constexpr int kCellGap = 1;

struct GlyphRows {
  char32_t code;
  std::uint8_t rows[kCellHeight];  // one byte per row, the most significant bit leftmost
};

// In code order, as the font's glyph list must be.
constexpr GlyphRows kGlyphRows[] = {
#include "fallback_font_glyphs.inc"
};
constexpr int kGlyphCount = static_cast<int>(std::size(kGlyphRows));

FontData BuildFallbackFont() {
  FontData font;
  font.pixelSize = kCellHeight;
  font.lineHeight = kCellHeight;
  font.ascender = kAscender;
  constexpr int kAtlasRows = (kGlyphCount + kAtlasColumns - 1) / kAtlasColumns;
  font.atlasWidth = kAtlasColumns * (kCellWidth + kCellGap);
  font.atlasHeight = kAtlasRows * (kCellHeight + kCellGap);
  font.atlas.assign(static_cast<std::size_t>(font.atlasWidth) * font.atlasHeight, 0);
  for (int i = 0; i < kGlyphCount; ++i) {
    Glyph glyph;
    glyph.code = kGlyphRows[i].code;
    glyph.advance = kCellWidth;
    glyph.width = kCellWidth;
    glyph.height = kCellHeight;
    glyph.atlasX = i % kAtlasColumns * (kCellWidth + kCellGap);
    glyph.atlasY = i / kAtlasColumns * (kCellHeight + kCellGap);
    for (int y = 0; y < kCellHeight; ++y) {
      std::uint8_t* row = font.atlas.data() + (glyph.atlasY + y) * font.atlasWidth + glyph.atlasX;
      for (int x = 0; x < kCellWidth; ++x) {
        if (kGlyphRows[i].rows[y] & (0x80 >> x)) row[x] = 255;
      }
    }
    font.glyphs.push_back(glyph);
  }
  return font;
}

}  // namespace

const Font& FallbackFont() {
  static const Font font = std::make_shared<const FontData>(BuildFallbackFont());
  return font;
}

}  // namespace platform
