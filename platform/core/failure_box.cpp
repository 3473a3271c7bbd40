// The picture of the program's own failure box: wrapped text and an OK
// button in the plain colours of a system dialog, in the built-in font.
#include "core/failure_box.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/text_layout.h"
#include "rules/utf8.h"

namespace platform {
namespace {

// Turns a message into pixels in steps that depend on each other: the text is wrapped first,
// because the number and width of its lines fix the picture's size, then the picture is filled,
// written on and given its button. Drawing goes through Blend, which clips at the picture's edges
// and leaves each pixel it touches opaque. The box carries the button's rectangle with the
// picture, so the hit test uses the same numbers that placed the button, and scaling multiplies
// both together. Wrapping and drawing must use the same font, or lines could outgrow the picture.
struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kBackground{0xEE, 0xEE, 0xEE};
constexpr Rgb kInk{0x10, 0x10, 0x10};
constexpr Rgb kButtonFace{0xDC, 0xDC, 0xDC};
constexpr Rgb kButtonEdge{0x60, 0x60, 0x60};
constexpr int kMargin = 16;
constexpr int kCell = 8;  // the built-in font's width
// Both bounds are whole cells, 480 and 80 pixels, so the clamp in FailureTextWidth keeps its
// result a multiple of the cell.
constexpr int kTextWidth = 60 * kCell;
constexpr int kNarrowestText = 10 * kCell;
constexpr int kMinTextWidth = 240;  // a short message still gets a box
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr const char* kButtonLabel = "OK";

// Mixes the colour in by coverage, 0 leaving the colour below and 255 replacing it; adding 127
// rounds to nearest. Ink 16 over background 238 at coverage 128 gives (238 * 127 + 16 * 128 + 127)
// / 255 = 127.
void Blend(Image& image, int x, int y, Rgb colour, std::uint8_t coverage) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  const auto mix = [coverage](std::uint8_t under, std::uint8_t over) {
    return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
  };
  pixel[0] = mix(pixel[0], colour.r);
  pixel[1] = mix(pixel[1], colour.g);
  pixel[2] = mix(pixel[2], colour.b);
  pixel[3] = 255;
}

void FillRect(Image& image, int left, int top, int width, int height, Rgb colour) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) Blend(image, x, y, colour, 255);
}

// One line of text with its line box's top-left corner at (left, top).
void DrawLine(Image& image, const FontData& font, std::string_view line, int left, int top) {
  LayOutText(font, line, [&](const Glyph& glyph, int x, int y) {
    for (int row = 0; row < glyph.height; ++row)
      for (int column = 0; column < glyph.width; ++column) {
        // The atlas is one byte of coverage a pixel, in rows of atlasWidth.
        const std::size_t at = static_cast<std::size_t>(glyph.atlasY + row) * font.atlasWidth +
                               static_cast<std::size_t>(glyph.atlasX + column);
        Blend(image, left + x + column, top + y + row, kInk, font.atlas[at]);
      }
  });
}

void DrawButton(FailureBox& box, const FontData& font) {
  FillRect(box.picture, box.buttonLeft, box.buttonTop, box.buttonWidth, box.buttonHeight,
           kButtonEdge);
  // Drawn over the edge colour and one pixel smaller on each side, which leaves a one-pixel
  // border.
  FillRect(box.picture, box.buttonLeft + 1, box.buttonTop + 1, box.buttonWidth - 2,
           box.buttonHeight - 2, kButtonFace);
  DrawLine(box.picture, font, kButtonLabel,
           box.buttonLeft + (box.buttonWidth - MeasureText(font, kButtonLabel)) / 2,
           box.buttonTop + (box.buttonHeight - font.lineHeight) / 2);
}

// Appends `word` to `line`, or starts a new line when it would overflow; a
// word too wide for any line is cut between characters.
void AddWord(const FontData& font, std::string_view word, int maxWidth, std::string& line,
             std::vector<std::string>& lines) {
  const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
  if (MeasureText(font, joined) <= maxWidth) {
    line = joined;
    return;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  // A moved-from string has no promised content, so it is emptied before it is reused.
  line.clear();
  for (std::size_t at = 0; at < word.size();) {
    std::size_t next = at;
    NextCodePoint(word, next);
    const std::string_view character = word.substr(at, next - at);
    // An empty line takes a character even when that alone is too wide, so no empty line is
    // pushed. The last piece stays in `line` for the next word to join: at 80 pixels, 25 letters
    // of 8 give two full lines and leave five letters.
    if (!line.empty() && MeasureText(font, line + std::string(character)) > maxWidth) {
      lines.push_back(std::move(line));
      line.clear();
    }
    line += character;
    at = next;
  }
}

}  // namespace

bool FailureBox::InButton(int x, int y) const {
  return x >= buttonLeft && x < buttonLeft + buttonWidth && y >= buttonTop &&
         y < buttonTop + buttonHeight;
}

std::vector<std::string> WrapText(const FontData& font, std::string_view text, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    // Repeated, leading and trailing spaces give empty words, which are skipped.
    if (end > start) AddWord(font, text.substr(start, end - start), maxWidth, line, lines);
    start = end + 1;
  }
  // AddWord leaves the last line unpushed; text without words still yields one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

int FailureTextWidth(int usableWidth) {
  if (usableWidth <= 0) return kTextWidth;
  // Rounds down to whole characters: 300 usable pixels less 32 of margins are 268, which gives 33
  // characters or 264 pixels.
  const int fits = (usableWidth - 2 * kMargin) / kCell * kCell;
  return std::clamp(fits, kNarrowestText, kTextWidth);
}

std::string BreakIntoLines(std::string_view message, int textWidth) {
  std::string broken;
  for (const std::string& line : WrapText(*FallbackFont(), message, textWidth))
    broken += (broken.empty() ? "" : "\n") + line;
  return broken;
}

FailureBox DrawFailureBox(std::string_view message, int maxWidth) {
  const FontData& font = *FallbackFont();
  const std::vector<std::string> lines = WrapText(font, message, maxWidth);
  // The minimum gives way to a smaller maxWidth, so it cannot widen the box past the limit.
  int textWidth = std::min(kMinTextWidth, maxWidth);
  for (const std::string& line : lines) textWidth = std::max(textWidth, MeasureText(font, line));
  const int textHeight = static_cast<int>(lines.size()) * font.lineHeight;

  FailureBox box;
  Image& picture = box.picture;
  picture.width = textWidth + 2 * kMargin;
  // Three margins: above the text, between text and button, and below the button. One line of 16
  // pixels makes 16 + 24 + 48 = 88.
  picture.height = textHeight + kButtonHeight + 3 * kMargin;
  picture.rgba.assign(static_cast<std::size_t>(picture.width) * picture.height * 4, 0);
  FillRect(picture, 0, 0, picture.width, picture.height, kBackground);
  for (std::size_t i = 0; i < lines.size(); ++i)
    DrawLine(picture, font, lines[i], kMargin, kMargin + static_cast<int>(i) * font.lineHeight);

  // The rectangle must be set before DrawButton, which reads it from the box. In a picture 272 by
  // 88 the button starts at (96, 48).
  box.buttonWidth = kButtonWidth;
  box.buttonHeight = kButtonHeight;
  box.buttonLeft = (picture.width - kButtonWidth) / 2;
  box.buttonTop = picture.height - kMargin - kButtonHeight;
  DrawButton(box, font);
  return box;
}

FailureBox ScaleFailureBox(const FailureBox& box, int scale) {
  if (scale <= 1) return box;
  FailureBox scaled;
  const Image& from = box.picture;
  Image& to = scaled.picture;
  to.width = from.width * scale;
  to.height = from.height * scale;
  to.hasAlpha = from.hasAlpha;
  to.rgba.resize(static_cast<std::size_t>(to.width) * to.height * 4);
  for (int y = 0; y < to.height; ++y) {
    for (int x = 0; x < to.width; ++x) {
      // Whole division maps each block of scale x scale pixels to one source pixel: at scale 2,
      // columns 6 and 7 both read column 3.
      const std::size_t source =
          (static_cast<std::size_t>(y / scale) * from.width + x / scale) * 4;
      const std::size_t target = (static_cast<std::size_t>(y) * to.width + x) * 4;
      std::copy_n(from.rgba.begin() + static_cast<std::ptrdiff_t>(source), 4,
                  to.rgba.begin() + static_cast<std::ptrdiff_t>(target));
    }
  }
  scaled.buttonLeft = box.buttonLeft * scale;
  scaled.buttonTop = box.buttonTop * scale;
  scaled.buttonWidth = box.buttonWidth * scale;
  scaled.buttonHeight = box.buttonHeight * scale;
  return scaled;
}

}  // namespace platform
