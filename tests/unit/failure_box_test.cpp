// The program's own failure box: how a message is wrapped, and that the
// picture holds every line and a button clear of the text.
#include "core/failure_box.h"
#include "core/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The built-in font: every character 8 pixels wide.
const FontData& BuiltInFont() { return *FallbackFont(); }

// maxWidth is in pixels and lines is the exact result in order, so at 8 pixels a character a width
// of 56 holds seven characters.
struct WrapCase {
  const char* name;
  const char* text;
  int maxWidth;
  std::vector<std::string> lines;
};

// "aaa bbb" is 7 characters, 56 pixels, and just fits; with " ccc" it would be 88. At 32 pixels a
// line holds 4 characters, so ten letters are cut 4, 4 and 2. A cut word starts on a line of its
// own: "ab" is not filled up with its first letters.
const WrapCase kWraps[] = {
    {"FitsOnOneLine", "could not start", 200, {"could not start"}},
    {"BreaksAtSpaces", "aaa bbb ccc", 56, {"aaa bbb", "ccc"}},
    {"ExactFitStaysOnOneLine", "aaaa bbbb", 72, {"aaaa bbbb"}},
    {"RunsOfSpacesBecomeOne", "a   b ", 200, {"a b"}},
    {"CutsAWordWiderThanALine", "abcdefghij", 32, {"abcd", "efgh", "ij"}},
    {"CutWordBetweenOthers", "ab abcdefgh c", 32, {"ab", "abcd", "efgh", "c"}},
    {"EmptyGivesOneEmptyLine", "", 100, {""}},
};

TEST(FailureBox, WrappedLinesFitAndKeepTheWords) {
  for (const WrapCase& wrap : kWraps) {
    SCOPED_TRACE(wrap.name);
    EXPECT_EQ(WrapText(BuiltInFont(), wrap.text, wrap.maxWidth), wrap.lines);
  }
}

struct ScreenCase {
  const char* name;
  int usableWidth;
  int textWidth;
};

// Sixty characters of 8 pixels where they fit with the box's margins of 16
// on either side, whole characters fewer where they do not, and never fewer
// than ten.
const ScreenCase kScreens[] = {
    {"NotKnown", 0, 480},
    {"Wide", 1024, 480},
    {"JustWideEnough", 512, 480},
    {"OnePixelTooNarrow", 511, 472},
    {"Narrow", 320, 288},
    {"TinyStillTenCharacters", 50, 80},
};

TEST(FailureBox, TextWidthFitsTheUsableScreen) {
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    EXPECT_EQ(FailureTextWidth(screen.usableWidth), screen.textWidth);
  }
}

// What SDL's box is given: the lines the program's own box would draw,
// joined by newlines, every word kept.
TEST(FailureBox, SystemBoxGetsTheSameLinesJoinedByNewlines) {
  const std::string reason =
      "Pocket Pastimes could not start: no way to draw in the window (tried software: the "
      "window's 8-bit visual has no channels to convert into; opengl: GLX is not supported; "
      "opengles2: GLX is not supported)";
  const std::vector<std::string> lines = WrapText(BuiltInFont(), reason, 480);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  std::string spaced;
  for (const std::string& line : lines) {
    EXPECT_LE(MeasureText(BuiltInFont(), line), 480) << line;
    joined += (joined.empty() ? "" : "\n") + line;
    spaced += (spaced.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(BreakIntoLines(reason, 480), joined);
  EXPECT_EQ(spaced, reason) << "a word was lost or changed";
  EXPECT_EQ(BreakIntoLines("short", 480), "short");
}

// A box drawn for a narrow screen is no wider than that screen.
TEST(FailureBox, BoxForANarrowScreenFitsIt) {
  const std::string reason(300, 'x');
  for (const int usable : {1024, 400, 200}) {
    SCOPED_TRACE(usable);
    const FailureBox box = DrawFailureBox(reason + " " + reason, FailureTextWidth(usable));
    EXPECT_LE(box.picture.width, std::max(usable, 80 + 32));
  }
}

// Dark pixels (text) in a rectangle of the picture.
int InkIn(const Image& image, int left, int top, int width, int height) {
  // The rectangle must lie inside the picture, since the loops index the pixels without a bounds
  // check.
  int ink = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      // Four bytes a pixel with no padding between rows. The cast comes first so the product is
      // worked out in size_t.
      const std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      // Red, green and blue must all be below half; alpha is not looked at.
      if (pixel[0] < 0x80 && pixel[1] < 0x80 && pixel[2] < 0x80) ++ink;
    }
  return ink;
}

TEST(FailureBox, EveryLineIsDrawnInsideAndTheButtonBelowThem) {
  // 161 characters, and 480 pixels hold 60, so two lines cannot be enough.
  const std::string message =
      "Pocket Pastimes could not start: the picture menu/previews/blurb.png is missing or "
      "damaged, and this sentence runs on long enough to need a third line of the box";
  const std::vector<std::string> lines = WrapText(BuiltInFont(), message, 480);
  ASSERT_EQ(lines.size(), 3u);
  const FailureBox box = DrawFailureBox(message);
  const Image& picture = box.picture;
  ASSERT_EQ(picture.rgba.size(), static_cast<std::size_t>(picture.width) * picture.height * 4);

  const int lineHeight = BuiltInFont().lineHeight;
  // The text starts 16 pixels down, so line i fills the strip from 16 + i * lineHeight.
  const int textBottom = 16 + static_cast<int>(lines.size()) * lineHeight;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_GT(InkIn(picture, 0, 16 + static_cast<int>(i) * lineHeight, picture.width, lineHeight), 0)
        << "line " << i << " is blank";
  }
  // Nothing spills into the side margins.
  EXPECT_EQ(InkIn(picture, 0, 0, 16, picture.height), 0);
  EXPECT_EQ(InkIn(picture, picture.width - 16, 0, 16, picture.height), 0);

  EXPECT_GE(box.buttonTop, textBottom) << "the button covers the text";
  EXPECT_LE(box.buttonTop + box.buttonHeight, picture.height);
  EXPECT_EQ(box.buttonLeft * 2 + box.buttonWidth, picture.width) << "the button is not centred";
  // The strip is 2 pixels in from each side, so a dark outline cannot pass for the label.
  EXPECT_GT(InkIn(picture, box.buttonLeft + 2, box.buttonTop + 2, box.buttonWidth - 4,
                  box.buttonHeight - 4),
            0)
      << "the button has no label";
  EXPECT_TRUE(box.InButton(box.buttonLeft, box.buttonTop));
  // The button's left and top edges belong to it; left + width is already the first pixel outside.
  EXPECT_FALSE(box.InButton(box.buttonLeft + box.buttonWidth, box.buttonTop));
  EXPECT_FALSE(box.InButton(box.buttonLeft, box.buttonTop - 1));
}

// On a desktop at twice the density the box is drawn twice the size: every
// pixel doubled, the button where the doubled picture shows it.
TEST(FailureBox, ScaledBoxDoublesEveryPixelAndTheButton) {
  const FailureBox box = DrawFailureBox("the picture menu/splash1.png is missing");
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    const FailureBox scaled = ScaleFailureBox(box, scale);
    ASSERT_EQ(scaled.picture.width, box.picture.width * scale);
    ASSERT_EQ(scaled.picture.height, box.picture.height * scale);
    ASSERT_EQ(scaled.picture.rgba.size(),
              static_cast<std::size_t>(scaled.picture.width) * scaled.picture.height * 4);
    std::size_t differing = 0;
    for (int y = 0; y < scaled.picture.height; ++y) {
      for (int x = 0; x < scaled.picture.width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * scaled.picture.width + x) * 4;
        const std::size_t from =
            (static_cast<std::size_t>(y / scale) * box.picture.width + x / scale) * 4;
        for (int c = 0; c < 4; ++c)
          differing += scaled.picture.rgba[at + c] != box.picture.rgba[from + c];
      }
    }
    EXPECT_EQ(differing, 0u);
    for (const auto& [x, y] : {std::pair{box.buttonLeft, box.buttonTop},
                               std::pair{box.buttonLeft + box.buttonWidth - 1,
                                         box.buttonTop + box.buttonHeight - 1}}) {
      EXPECT_TRUE(scaled.InButton(x * scale, y * scale));
      EXPECT_TRUE(scaled.InButton(x * scale + scale - 1, y * scale + scale - 1));
    }
    EXPECT_FALSE(scaled.InButton(box.buttonLeft * scale - 1, box.buttonTop * scale));
    EXPECT_FALSE(scaled.InButton((box.buttonLeft + box.buttonWidth) * scale,
                                 box.buttonTop * scale));
  }
}

}  // namespace
}  // namespace platform
