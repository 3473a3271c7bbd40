// What the core does with fonts, FreeType and arithmetic only: the built-in
// 8 x 16 fallback, finding glyphs, the same face at a larger size, and laying
// out and measuring text.
#pragma once

#include <cstddef>
#include <string_view>

#include "backend/draw_target.h"
#include "backend/font_data.h"
#include "rules/quad.h"

namespace platform {

// The built-in font: fixed 8 x 16 cells, advance 8, line height 16, codes
// 32..127 and U+00A9, U+00D7. Built on first use and kept until the program
// ends.
const Font& FallbackFont();

// The glyph for a code, or null when the font has none. The pointer lives as
// long as the font.
const Glyph* FindGlyph(const FontData& font, char32_t code);

// The font's face rendered at a size in 64ths of a pixel (the size a scaled
// window draws its text at: 14 px at 125 % is 17.5 px, 1120), loaded on
// first use and kept with the font; null for the built-in font or when the
// face cannot be loaded again. A face of fixed sizes alone gives its
// largest strike not above the whole pixels asked for.
const FontData* ScaledFont(const FontData& font, int sizeIn64ths);

// Sum of the whole-pixel advances of the text's glyphs (UTF-8 in); characters
// without a glyph add nothing; no kerning.
int MeasureText(const FontData& font, std::string_view utf8);

// Calls visit(glyph, left, top) for every glyph of the text laid out from the
// line box's top-left corner (x, y), unscaled; positions are in pixels.
template <typename Visit>
void LayOutText(const FontData& font, std::string_view utf8, Visit visit);

// Calls visit(glyph, quad) for every glyph with pixels of the text drawn
// from the line box's corner (x, y) in the state's scale, with the quad it
// lands on: where the renderer draws each glyph at 1x, and what the text's
// bounds are made of at any scale.
template <typename Visit>
void PlaceGlyphs(const FontData& font, std::string_view utf8, float x, float y,
                 const DrawState& state, Visit visit);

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

template <typename Visit>
void PlaceGlyphs(const FontData& font, std::string_view utf8, float x, float y,
                 const DrawState& state, Visit visit) {
  LayOutText(font, utf8, [&](const Glyph& glyph, int left, int top) {
    if (glyph.width <= 0 || glyph.height <= 0) return;
    // A negative handle puts the glyph's offset in the line box, so the
    // scale acts about the line box's corner (x, y).
    visit(glyph, PlaceBox(static_cast<float>(glyph.width), static_cast<float>(glyph.height),
                          static_cast<float>(-left), static_cast<float>(-top), x, y,
                          state.scaleX, state.scaleY, 0));
  });
}

}  // namespace platform
