// Sharp text at a scale, seen from outside: where each glyph of a text
// rasterised at the scaled size lands (as the drawing target places it),
// and how many of its pixels the screen contradicts. It knows the menu's
// texts only through the cases a test hands it.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/text_layout.h"
#include "platform/font.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"

namespace e2e {

struct TextCase {
  const char* what;
  const char* text;
  int pixelSize;  // at 1x
  int centreX;    // logical; the text is centred there as the menu centres it
  int centreY;
};

// White texts over grounds with no white in them: a list label on its
// button, the idle heading over its dark-green shadow, the share caption.
inline const TextCase kTexts[] = {
    {"the first list label", "Viking Pogo Derby", 18, 590, 68},
    {"the idle heading", "Select a Game", 24, 232, 382},
    {"the share caption", "Share on Twitter", 14, 240, 467},
};

// Where one glyph's coverage lands in the window.
struct PlacedGlyph {
  char32_t code;
  int x;
  int y;
  const platform::Glyph* glyph;
};

// The glyphs of a text drawn centred as the menu centres it at 1x, from the
// font rasterised at `scale` times the size, each hung from its 1x pen
// position (a point on the baseline) times the scale, both rounded to whole
// window pixels. The scaled font's own ascender is rounded apart from the
// 1x one's, so the line box's top is not simply scaled: the baseline is.
inline std::vector<PlacedGlyph> PlaceScaled(const platform::FontData& single,
                                            const platform::FontData& scaled, double scale,
                                            const TextCase& text) {
  const int left = int(std::floor(text.centreX - platform::MeasureText(single, text.text) / 2.0));
  const int top = int(std::floor(text.centreY - single.lineHeight / 2.0));
  const int baseline = int(std::lround((top + single.ascender) * scale));
  std::vector<PlacedGlyph> placed;
  platform::LayOutText(single, text.text, [&](const platform::Glyph& glyph, int x, int) {
    const int pen = x - glyph.left;
    const platform::Glyph* big = platform::FindGlyph(scaled, glyph.code);
    if (big == nullptr || big->width == 0) return;
    placed.push_back({glyph.code, int(std::lround((left + pen) * scale)) + big->left,
                      baseline - (scaled.ascender - big->top), big});
  });
  return placed;
}

inline bool Whitish(Rgb pixel) { return pixel.r >= 200 && pixel.g >= 200 && pixel.b >= 200; }

inline std::uint8_t CoverageOf(const platform::FontData& font, const PlacedGlyph& at, int column,
                               int row) {
  return font.atlas[std::size_t(at.glyph->atlasY + row) * font.atlasWidth + at.glyph->atlasX + column];
}

// Whether another glyph of the text covers screen pixel (x, y) at all:
// neighbouring glyphs' boxes overlap ("Tw": the T's bar hangs over the w's
// box), and such a pixel says nothing of the glyph whose box it is empty in.
inline bool CoveredByAnother(const platform::FontData& font, const std::vector<PlacedGlyph>& text,
                             const PlacedGlyph& glyph, int x, int y) {
  for (const PlacedGlyph& other : text) {
    if (&other == &glyph) continue;
    const int column = x - other.x, row = y - other.y;
    if (column >= 0 && row >= 0 && column < other.glyph->width && row < other.glyph->height &&
        CoverageOf(font, other, column, row) != 0)
      return true;
  }
  return false;
}

// Pixels of a glyph's box where the screen contradicts its coverage: full
// coverage not white, or no coverage (from any glyph of `text`) yet
// whitish. Partial coverage blends and is not judged.
inline int Contradictions(const RgbImage& screen, const platform::FontData& font,
                          const std::vector<PlacedGlyph>& text, const PlacedGlyph& at, int dx,
                          int dy, int* judged = nullptr) {
  int wrong = 0;
  for (int row = 0; row < at.glyph->height; ++row) {
    for (int column = 0; column < at.glyph->width; ++column) {
      const std::uint8_t coverage = CoverageOf(font, at, column, row);
      if (coverage != 0 && coverage != 255) continue;
      const int x = at.x + column + dx, y = at.y + row + dy;
      if (coverage == 0 && CoveredByAnother(font, text, at, x, y)) continue;
      const Rgb pixel = screen.At(x, y);
      if (judged) ++*judged;
      if (coverage == 255 ? !Near(pixel, {255, 255, 255}, kTolerance) : Whitish(pixel)) ++wrong;
    }
  }
  return wrong;
}

// For a glyph that does not match: the shift that would match it best.
inline std::string BestShift(const RgbImage& screen, const platform::FontData& font,
                             const std::vector<PlacedGlyph>& text, const PlacedGlyph& at) {
  int best = INT_MAX, bestDx = 0, bestDy = 0;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const int wrong = Contradictions(screen, font, text, at, dx, dy);
      if (wrong < best) best = wrong, bestDx = dx, bestDy = dy;
    }
  }
  return "best at a shift of (" + std::to_string(bestDx) + ", " + std::to_string(bestDy) + ") with " +
         std::to_string(best) + " wrong";
}

// A text's surroundings as the screen shows them, judged against its glyphs.
struct TextOnScreen {
  RgbImage screen;  // from window pixel (left, top)
  int left = 0;
  int top = 0;
  std::vector<PlacedGlyph> glyphs;  // relative to (left, top)
  int wrong = 0;
  int judged = 0;
};

// Reads the screen around `glyphs` (window pixels of the window whose client
// area starts at `origin`) again until it contradicts none of them or the
// time runs out.
inline TextOnScreen ReadText(Display* display, const Geometry& origin,
                             const platform::FontData& scaled,
                             const std::vector<PlacedGlyph>& glyphs) {
  constexpr int kMargin = 8;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const PlacedGlyph& glyph : glyphs) {
    left = std::min(left, glyph.x - kMargin);
    top = std::min(top, glyph.y - kMargin);
    right = std::max(right, glyph.x + glyph.glyph->width + kMargin);
    bottom = std::max(bottom, glyph.y + glyph.glyph->height + kMargin);
  }
  TextOnScreen seen;
  seen.left = left;
  seen.top = top;
  seen.glyphs = glyphs;
  for (PlacedGlyph& glyph : seen.glyphs) glyph.x -= left, glyph.y -= top;
  WaitUntil(
      [&] {
        seen.screen = ReadScreen(display, origin.x + left, origin.y + top, right - left, bottom - top);
        seen.wrong = seen.judged = 0;
        for (const PlacedGlyph& glyph : seen.glyphs)
          seen.wrong += Contradictions(seen.screen, scaled, seen.glyphs, glyph, 0, 0, &seen.judged);
        return seen.wrong == 0;
      },
      Ms(3000), Ms(50));
  return seen;
}

// Each glyph that the screen contradicts, where it lies in the window and
// the shift that would fit it best.
inline std::string GlyphReport(const TextOnScreen& seen, const platform::FontData& scaled) {
  std::ostringstream report;
  for (const PlacedGlyph& glyph : seen.glyphs) {
    const int bad = Contradictions(seen.screen, scaled, seen.glyphs, glyph, 0, 0);
    if (bad == 0) continue;
    report << "\n  glyph U+" << std::hex << unsigned(glyph.code) << std::dec << " at window ("
           << glyph.x + seen.left << ", " << glyph.y + seen.top << "): " << bad << " wrong, "
           << BestShift(seen.screen, scaled, seen.glyphs, glyph);
  }
  return report.str();
}

}  // namespace e2e
