// Image fonts: metrics of the shipped menu font, the atlas, the fallback
// font, layout, loading bad files and prefetched fonts.
#include "core/text_layout.h"
#include "platform/draw.h"
#include "prefetch_wait.h"
#include "same_font.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The font is read from the source tree, so the pinned numbers below hold for that very file and
// change with it.
const std::string kMenuFont = POCKET_SOURCE_DIR "/assets/menu/trebucbd.ttf";

// A 10-pixel bitmap-only face: it accepts no other size, and its one-bit
// glyphs come out as full coverage. 'A' is a 4 x 4 ring standing on the
// baseline one pixel right of the pen; 'B' is one pixel, two right of the pen
// in the second row below the baseline.
constexpr char kBitmapFont[] = R"(STARTFONT 2.1
FONT -test-ring-medium-r-normal--10-100-75-75-c-60-iso10646-1
SIZE 10 75 75
FONTBOUNDINGBOX 6 10 0 -2
STARTPROPERTIES 5
PIXEL_SIZE 10
FONT_ASCENT 8
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
CHARSET_ENCODING "1"
ENDPROPERTIES
CHARS 3
STARTCHAR space
ENCODING 32
SWIDTH 600 0
DWIDTH 6 0
BBX 1 1 0 0
BITMAP
00
ENDCHAR
STARTCHAR A
ENCODING 65
SWIDTH 600 0
DWIDTH 6 0
BBX 4 4 1 0
BITMAP
F0
90
90
F0
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 700 0
DWIDTH 7 0
BBX 1 1 2 -2
BITMAP
80
ENDCHAR
ENDFONT
)";

// Gives each test a directory of its own for the files it writes. The test's name and the process
// id are in the path, so tests running at the same time in several processes do not touch each
// other's files.
class FontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("font_test_") + test->name() + "_" + std::to_string(::getpid()));
    // Clears what an earlier run that was cut short may have left under the same name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before the path is returned. Writing to a name again replaces its contents.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Dir() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// An unreadable file gives an empty string and no error, which is why several callers check the
// size first.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Named(char32_t code) {
  // Room for "U+", eight hex digits and the end mark; U+00E9 comes out padded to four digits.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// The atlas holds one byte a pixel, row by row. x and y count from the glyph's own corner and are
// not checked, so they must stay inside its width and height.
std::uint8_t CoverageAt(const FontData& font, const Glyph& glyph, int x, int y) {
  return font.atlas[(glyph.atlasY + y) * font.atlasWidth + glyph.atlasX + x];
}

// What every font must satisfy, whatever file it came from: glyphs sorted
// for the binary search, each box inside the atlas and apart from the others.
void ExpectWellFormed(const FontData& font) {
  // No padding at the ends of rows: CoverageAt and the box checks below rely on a row being
  // exactly atlasWidth bytes. A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_EQ(font.atlas.size(), static_cast<std::size_t>(font.atlasWidth) * font.atlasHeight);
  EXPECT_FALSE(font.filtered);
  for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
    const Glyph& a = font.glyphs[i];
    if (i > 0) {
      // Strictly rising, so a code that appears twice fails as well as one out of order.
      EXPECT_LT(font.glyphs[i - 1].code, a.code);
    }
    EXPECT_GE(a.width, 0);
    EXPECT_GE(a.height, 0);
    EXPECT_GE(a.atlasX, 0);
    EXPECT_GE(a.atlasY, 0);
    EXPECT_LE(a.atlasX + a.width, font.atlasWidth) << Named(a.code);
    EXPECT_LE(a.atlasY + a.height, font.atlasHeight) << Named(a.code);
    // A glyph without pixels, such as a space, takes up no room in the atlas and cannot overlap
    // anything.
    if (a.width == 0 || a.height == 0) continue;
    // Starting at i + 1 compares each pair once.
    for (std::size_t j = i + 1; j < font.glyphs.size(); ++j) {
      const Glyph& b = font.glyphs[j];
      if (b.width == 0 || b.height == 0) continue;
      // Two boxes are apart if one ends before the other begins, across or down. Touching is
      // allowed: a box at 0 of width 8 and one at 8 pass, as 8 <= 8.
      const bool apart = a.atlasX + a.width <= b.atlasX || b.atlasX + b.width <= a.atlasX ||
                         a.atlasY + a.height <= b.atlasY || b.atlasY + b.height <= a.atlasY;
      EXPECT_TRUE(apart) << Named(a.code) << " overlaps " << Named(b.code);
    }
  }
}

// FreeType driven directly, to check the loader against.
class DirectFace {
 public:
  // EXPECT rather than ASSERT, because ASSERT returns from the function, which a constructor does
  // not allow.
  DirectFace(const std::string& path, int pixelSize) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, path.c_str(), 0, &face_), 0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(face_, 0, pixelSize), 0);
  }
  // The face belongs to the library, so it is released first.
  ~DirectFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // A copy would hold the same handles, and they would be released twice.
  DirectFace(const DirectFace&) = delete;
  DirectFace& operator=(const DirectFace&) = delete;

  // The slot returned belongs to the face and is overwritten by the next call, so its values must
  // be read before another character is rendered. A character the face lacks is no error to
  // FreeType: it renders glyph 0.
  FT_GlyphSlot Render(char32_t code) {
    EXPECT_EQ(FT_Load_Char(face_, code, FT_LOAD_DEFAULT | FT_LOAD_RENDER), 0);
    return face_->glyph;
  }
  int HintedWidth(std::u32string_view text) {
    int width = 0;
    // FreeType counts advances in 64ths of a pixel; adding 32 and shifting by 6 rounds to the
    // nearest whole pixel, so 9.5 pixels, 608, becomes 640 >> 6 = 10. Each advance is rounded by
    // itself, before the sum.
    for (char32_t code : text) width += static_cast<int>((Render(code)->advance.x + 32) >> 6);
    return width;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The menu font at the sizes the menu loads. The widths were measured once
// and agree with PIL's FreeType layout of the same file.
struct MenuFontCase {
  int pixelSize;
  int lineHeight;
  int ascender;
  int launchWidth;  // "Launch Game!"
  int selectWidth;  // "Select a Game"
  int shareWidth;   // "Share on Twitter"
};

// GoogleTest finds this by argument lookup and prints the size in a failure in place of the raw
// bytes.
void PrintTo(const MenuFontCase& c, std::ostream* out) { *out << c.pixelSize << " px"; }

class MenuFontMetrics : public ::testing::TestWithParam<MenuFontCase> {};

// The loaded font must keep exactly the size asked for, as the outline face can be scaled to it.
TEST_P(MenuFontMetrics, PinnedMetricsAndWidths) {
  const MenuFontCase& c = GetParam();
  const Font font = LoadFont(kMenuFont, c.pixelSize);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pixelSize, c.pixelSize);
  EXPECT_EQ(font->lineHeight, c.lineHeight);
  EXPECT_EQ(font->ascender, c.ascender);
  EXPECT_EQ(MeasureText(*font, "Launch Game!"), c.launchWidth);
  EXPECT_EQ(MeasureText(*font, "Select a Game"), c.selectWidth);
  EXPECT_EQ(MeasureText(*font, "Share on Twitter"), c.shareWidth);
  EXPECT_EQ(MeasureText(*font, ""), 0);
  ExpectWellFormed(*font);
}

// TextWidth keeps what it measured: each font its own widths, and still the
// true ones after more texts than it keeps.
TEST(TextWidth, RemembersWidthsPerFontAndStaysExact) {
  const Font small = LoadFont(kMenuFont, 18);
  const Font large = LoadFont(kMenuFont, 36);
  ASSERT_TRUE(small && large);
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) texts.push_back("Game " + std::to_string(i * 7919));
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) {
      for (const Font& font : {small, large}) {
        SetFont(font);
        ASSERT_EQ(TextWidth(text), MeasureText(*font, text)) << text << ", round " << round;
      }
    }
  }
  SetFont(small);
  const int smallWidth = TextWidth("Launch Game!");
  SetFont(large);
  EXPECT_GT(TextWidth("Launch Game!"), smallWidth);
  SetFont(nullptr);
}

TEST_P(MenuFontMetrics, WidthsAgreeWithHintedFreeTypeAdvances) {
  const MenuFontCase& c = GetParam();
  const Font font = LoadFont(kMenuFont, c.pixelSize);
  ASSERT_TRUE(font);
  DirectFace direct(kMenuFont, c.pixelSize);
  EXPECT_EQ(MeasureText(*font, "Launch Game!"), direct.HintedWidth(U"Launch Game!"));
  // The same text twice, as UTF-8 and as code points. The literal is split before "5" because a
  // hex escape takes every hex digit that follows it, and \xAC5 would be one escape.
  EXPECT_EQ(MeasureText(*font, "caf\xC3\xA9 \xE2\x82\xAC" "5 \xE2\x80\x94 \xC2\xBD"),
            direct.HintedWidth(U"caf\u00E9 \u20AC5 \u2014 \u00BD"));
}

TEST_P(MenuFontMetrics, WidthIsTheSumOfSingleGlyphsWithoutKerning) {
  const Font font = LoadFont(kMenuFont, GetParam().pixelSize);
  ASSERT_TRUE(font);
  // Pairs a kerning font tightens.
  const std::string text = "AVAWAY To Ty Yo LT";
  int sum = 0;
  // The text is plain ASCII, so each char is a whole character and can be measured alone.
  for (char c : text) sum += MeasureText(*font, std::string(1, c));
  EXPECT_EQ(MeasureText(*font, text), sum);
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores, as "14px" does.
INSTANTIATE_TEST_SUITE_P(MenuSizes, MenuFontMetrics,
                         ::testing::Values(MenuFontCase{14, 18, 15, 86, 85, 102},
                                           MenuFontCase{18, 23, 19, 109, 109, 129},
                                           MenuFontCase{24, 31, 25, 144, 144, 169}),
                         [](const auto& info) {
                           return std::to_string(info.param.pixelSize) + "px";
                         });

TEST(MenuFont, CharactersWithoutGlyphAddNothing) {
  const Font font = LoadFont(kMenuFont, 18);
  ASSERT_TRUE(font);
  // The width without the odd character is the measure: a replacement box drawn for it would make
  // each text below wider.
  const int plain = MeasureText(*font, "AB");
  ASSERT_GT(plain, 0);
  EXPECT_EQ(MeasureText(*font, "A\xE4\xB8\xAD" "B"), plain);  // U+4E2D, not in the face
  EXPECT_EQ(MeasureText(*font, "A\xC4\x80" "B"), plain);      // U+0100, in the face, not rendered
  EXPECT_EQ(MeasureText(*font, "A\xFF" "B"), plain);          // malformed byte
  EXPECT_EQ(MeasureText(*font, "A\t\nB"), plain);             // control codes
  EXPECT_EQ(FindGlyph(*font, 0x4E2D), nullptr);
  // There is no replacement character either, so malformed input has nothing to fall back on.
  EXPECT_EQ(FindGlyph(*font, 0xFFFD), nullptr);
}

// A window drawn above 1x draws text from the same face rendered at the
// scaled size: every glyph the 1x font has must be there too, even at the
// largest sizes a 4K screen asks for (24 px at 4x), where the atlas grows,
// and at the fractional sizes of 125 % and 175 % (14 px: 17.5 and 24.5 px).
TEST(MenuFont, ScaledTwinsHoldEveryGlyphAndAreKept) {
  const Font font = LoadFont(kMenuFont, 24);
  ASSERT_TRUE(font);
  struct Size {
    int in64ths;
    int pixels;  // what the twin counts as its whole size
  };
  for (const Size size : {Size{48 * 64, 48}, {86 * 64, 86}, {96 * 64, 96}, {144 * 64, 144},
                          {1120, 18}, {1568, 25}, {1090, 17}}) {
    const FontData* twin = ScaledFont(*font, size.in64ths);
    ASSERT_NE(twin, nullptr) << size.in64ths << " 64ths";
    EXPECT_EQ(twin->pixelSize, size.pixels);
    EXPECT_EQ(ScaledFont(*font, size.in64ths), twin) << size.in64ths << ": made once, then kept";
    ExpectWellFormed(*twin);
    ASSERT_EQ(twin->glyphs.size(), font->glyphs.size()) << size.in64ths;
    for (std::size_t i = 0; i < font->glyphs.size(); ++i)
      EXPECT_EQ(twin->glyphs[i].code, font->glyphs[i].code) << size.in64ths;
  }
  EXPECT_EQ(ScaledFont(*FallbackFont(), 32 * 64), nullptr);  // no face to render again
}

TEST(MenuFont, GlyphsMatchFreeTypeRendering) {
  const Font font = LoadFont(kMenuFont, 24);
  ASSERT_TRUE(font);
  DirectFace direct(kMenuFont, 24);
  for (char32_t code : {U'g', U'H', U'\u00E9', U'\u20AC', U'\u2026'}) {
    SCOPED_TRACE(testing::Message() << Named(code));
    const Glyph* glyph = FindGlyph(*font, code);
    ASSERT_NE(glyph, nullptr);
    // Everything below reads the slot before the next turn of the loop renders over it.
    const FT_GlyphSlot slot = direct.Render(code);
    // Grey mode means one byte of coverage a pixel; in another mode the byte-by-byte comparison
    // would mean nothing.
    ASSERT_EQ(slot->bitmap.pixel_mode, FT_PIXEL_MODE_GRAY);
    EXPECT_EQ(glyph->left, slot->bitmap_left);
    // FreeType counts bitmap_top upwards from the baseline, while top counts down from the line's
    // upper edge. With the ascender 25, a bitmap_top of 17 would give a top of 8.
    EXPECT_EQ(glyph->top, font->ascender - slot->bitmap_top);
    // Both sizes must agree before the loops, which use the glyph's to index FreeType's bitmap.
    ASSERT_EQ(glyph->width, static_cast<int>(slot->bitmap.width));
    ASSERT_EQ(glyph->height, static_cast<int>(slot->bitmap.rows));
    int differing = 0;
    for (int y = 0; y < glyph->height; ++y) {
      for (int x = 0; x < glyph->width; ++x) {
        // Rows of the bitmap are pitch bytes apart, which need not be the width. Counting the
        // differences gives one failure a glyph, not one a pixel.
        differing += CoverageAt(*font, *glyph, x, y) != slot->bitmap.buffer[y * slot->bitmap.pitch + x];
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(MenuFont, GlyphPlacementAgainstTheLineBox) {
  const Font font = LoadFont(kMenuFont, 18);
  ASSERT_TRUE(font);
  const Glyph* space = FindGlyph(*font, U' ');
  ASSERT_NE(space, nullptr);
  EXPECT_GT(space->advance, 0);
  // The product is 0 if either side is, so it does not matter which of them the loader leaves at
  // 0.
  EXPECT_EQ(space->width * space->height, 0);
  const Glyph* capital = FindGlyph(*font, U'H');
  const Glyph* small = FindGlyph(*font, U'x');
  const Glyph* descender = FindGlyph(*font, U'p');
  // The pointers are read from here on, so a missing glyph has to stop the test.
  ASSERT_TRUE(capital && small && descender);
  // All three stand on the baseline, the ascender line's distance below the top.
  EXPECT_EQ(capital->top + capital->height, font->ascender);
  EXPECT_EQ(small->top + small->height, font->ascender);
  // The tail of 'p' goes below the baseline, yet must stay inside the line height, or it would run
  // into the next line.
  EXPECT_GT(descender->top + descender->height, font->ascender);
  EXPECT_LT(capital->top, small->top);
  EXPECT_GT(capital->top, 0);
  EXPECT_LE(descender->top + descender->height, font->lineHeight);
  // U+00A0 and U+00FF are the two ends of the upper half of Latin-1, so a range cut one short
  // shows here.
  for (char32_t code : {U'~', U'\u00A0', U'\u00FF', U'\u2013', U'\u2026', U'\u20AC'}) {
    EXPECT_NE(FindGlyph(*font, code), nullptr) << Named(code);
  }
}

TEST_F(FontFiles, BadFilesGiveNoFont) {
  const std::string font = ReadAll(kMenuFont);
  ASSERT_GT(font.size(), 1000u);
  const struct {
    const char* name;
    std::string path;
    int pixelSize;
    const char* why;
  } cases[] = {
      {"missing", Dir() + "/absent.ttf", 18, "is missing"},
      {"directory", Dir(), 18, "is not a file"},
      {"empty", Write("empty.ttf", ""), 18, "is not a font"},
      {"text", Write("text.ttf", "this is not a font\n"), 18, "is not a font"},
      {"garbage", Write("garbage.ttf", std::string(4096, '\x5A')), 18, "is not a font"},
      {"header only", Write("header.ttf", font.substr(0, 12)), 18, "is truncated"},
      {"zero size", kMenuFont, 0, "cannot be drawn at 0 pixels"},
      {"negative size", kMenuFont, -5, "cannot be drawn at -5 pixels"},
      {"bitmap face below its size", Write("ring.bdf", kBitmapFont), 9,
       "has no size of 9 pixels or less"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFont(c.path, c.pixelSize), nullptr) << c.name;
    std::string why = "not set";
    EXPECT_EQ(LoadFont(c.path, c.pixelSize, &why), nullptr) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  std::string why = "not set";
  EXPECT_NE(LoadFont(kMenuFont, 18, &why), nullptr);
  EXPECT_EQ(why, "") << "a font that loads has no reason against it";
}

// Damaged copies of the menu font: whatever FreeType makes of them, loading
// must return either no font or a well-formed one.
TEST_F(FontFiles, DamagedFontsNeverBreakTheLoader) {
  const std::string original = ReadAll(kMenuFont);
  ASSERT_FALSE(original.empty());
  // A fixed seed, so a failing copy can be made again by running the test again.
  std::mt19937 random(1234);
  // Two files cut short, at half and at 400 bytes, come before the overwritten ones.
  std::vector<std::string> damaged = {original.substr(0, original.size() / 2),
                                      original.substr(0, 400)};
  for (int i = 0; i < 24; ++i) {
    std::string copy = original;
    std::uniform_int_distribution<std::size_t> at(0, copy.size() - 1);
    // From 16 to 512 bytes are overwritten, doubling with i % 6, so the 24 copies go through the
    // six strengths four times. A position may come up twice, which makes these upper limits.
    for (int k = 0; k < 16 << (i % 6); ++k) copy[at(random)] = static_cast<char>(random());
    damaged.push_back(std::move(copy));
  }
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    // Every copy goes to the same name, so each load has to read the disk again.
    const Font font = LoadFont(Write("damaged.ttf", damaged[i]), 18);
    if (font) ExpectWellFormed(*font);
  }
}

TEST_F(FontFiles, BitmapFaceIsLoweredToItsSizeAndGivesFullCoverage) {
  const std::string path = Write("ring.bdf", kBitmapFont);
  EXPECT_EQ(LoadFont(path, 9), nullptr);  // nothing at 9 or below
  // The size is lowered until the face accepts it: 14 comes down to 10, while 9 above starts below
  // the only size there is.
  const Font font = LoadFont(path, 14);
  ASSERT_TRUE(font);
  ExpectWellFormed(*font);
  // The font reports the size it got, not the 14 asked for.
  EXPECT_EQ(font->pixelSize, 10);
  // The ascent of 8 plus the descent of 2.
  EXPECT_EQ(font->lineHeight, 10);
  EXPECT_EQ(font->ascender, 8);
  const Glyph* ring = FindGlyph(*font, U'A');
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->advance, 6);
  EXPECT_EQ(ring->left, 1);
  // Four rows standing on the baseline, which is 8 below the line's top: 8 - 4 = 4.
  EXPECT_EQ(ring->top, 4);
  ASSERT_EQ(ring->width, 4);
  ASSERT_EQ(ring->height, 4);
  std::string picture;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t coverage = CoverageAt(*font, *ring, x, y);
      // '?' marks partial coverage. One-bit pixels must become 0 or 255, so a value such as 1
      // shows in the picture.
      picture += coverage == 255 ? '#' : coverage == 0 ? '.' : '?';
    }
    picture += '\n';
  }
  EXPECT_EQ(picture, "####\n#..#\n#..#\n####\n");
  // 'B' is one pixel wider than the others in its advance, so a sum that used one width for all
  // would miss.
  EXPECT_EQ(MeasureText(*font, "AB A"), 6 + 7 + 6 + 6);
}

TEST_F(FontFiles, LayOutTextPlacesGlyphsFromThePen) {
  const Font font = LoadFont(Write("ring.bdf", kBitmapFont), 10);
  ASSERT_TRUE(font);
  struct Placed {
    char32_t code;
    int left;
    int top;
    // Lets the two vectors be compared whole, which checks number and order of the calls too.
    bool operator==(const Placed&) const = default;
  };
  std::vector<Placed> placed;
  // 'Z' has no glyph: it is skipped and does not move the pen.
  LayOutText(*font, "AZB A", [&](const Glyph& glyph, int left, int top) {
    placed.push_back({glyph.code, left, top});
  });
  // The pen goes 0, 6, 13, 19. 'A' is one right of it; 'B' is two right, at 6 + 2, and its row is
  // the second under the baseline, 8 + 1 = 9. The space has a pixel box in this font, so it is
  // reported at 13 with top 8 - 1.
  const std::vector<Placed> expected = {
      {U'A', 1, 4}, {U'B', 6 + 2, 9}, {U' ', 13, 8 - 1}, {U'A', 19 + 1, 4}};
  EXPECT_EQ(placed, expected);
}

// The reference results, in the order of the requests, with a null font where a load failed so
// that the indexes still match. It must run before PrefetchFonts, or these loads could take the
// worker's fonts.
std::vector<Font> LoadDirectly(const std::vector<FontRequest>& requests) {
  std::vector<Font> fonts;
  for (const FontRequest& request : requests) fonts.push_back(LoadFont(request.path, request.pixelSize));
  return fonts;
}

TEST_F(FontFiles, LoadTakesTheWorkersFontOnce) {
  // A copy of its own, because this test deletes the file.
  const std::string path = Write("menu.ttf", ReadAll(kMenuFont));
  const std::vector<FontRequest> requests = {{path, 18}, {path, 24}, {path, 14}};
  const std::vector<Font> direct = LoadDirectly(requests);
  PrefetchFonts(requests);
  // The worker must have read the file for every size before it is removed below.
  WaitForFontPrefetches();
  // Gone from the disk: only the worker's fonts can load now.
  fs::remove(path);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].pixelSize);
    ExpectSameFont(LoadFont(path, requests[i].pixelSize), direct[i]);
    // The first load took the prefetched font away, so this one goes to the disk and finds no
    // file.
    EXPECT_EQ(LoadFont(path, requests[i].pixelSize), nullptr) << "prefetched fonts are taken once";
  }
}

// Loads that catch the worker before, during and after each font.
TEST_F(FontFiles, LoadsRacingTheWorkerGiveTheSameFonts) {
  const std::string path = Write("menu.ttf", ReadAll(kMenuFont));
  std::vector<FontRequest> requests;
  // Seven sizes, 12 to 30 in steps of 3, to keep the worker busy while the loads below go on.
  for (int size = 12; size <= 30; size += 3) requests.push_back({path, size});
  const std::vector<Font> direct = LoadDirectly(requests);
  // No wait follows: the loads are meant to overlap with the worker, and the result must not
  // depend on who gets to a font first.
  PrefetchFonts(requests);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].pixelSize);
    ExpectSameFont(LoadFont(path, requests[i].pixelSize), direct[i]);
  }
}

TEST_F(FontFiles, BadFilesPrefetchedFailAsLoadedDirectly) {
  const std::string font = ReadAll(kMenuFont);
  std::string scrambled = font;
  std::mt19937 random(99);
  for (int k = 0; k < 2000; ++k) scrambled[random() % scrambled.size()] = static_cast<char>(random());
  const std::vector<FontRequest> requests = {
      {Dir() + "/absent.ttf", 18},
      {Dir(), 18},
      {Write("empty.ttf", ""), 18},
      {Write("garbage.ttf", std::string(4096, '\x5A')), 18},
      {Write("header.ttf", font.substr(0, 12)), 18},
      {Write("half.ttf", font.substr(0, font.size() / 2)), 18},
      {Write("cut.ttf", font.substr(0, 20000)), 14},
      {Write("scrambled.ttf", scrambled), 18},
      {Write("ring.bdf", kBitmapFont), 9},
      {kMenuFont, 0},
      {kMenuFont, -5},
  };
  std::vector<Font> direct;
  std::vector<std::string> directWhy(requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    direct.push_back(LoadFont(requests[i].path, requests[i].pixelSize, &directWhy[i]));
  }
  PrefetchFonts(requests);
  WaitForFontPrefetches();
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(requests[i].path + " at " + std::to_string(requests[i].pixelSize));
    std::string why = "not set";
    const Font prefetched = LoadFont(requests[i].path, requests[i].pixelSize, &why);
    if (direct[i]) {
      ExpectSameFont(prefetched, direct[i]);
    } else {
      EXPECT_EQ(prefetched, nullptr);
    }
    EXPECT_EQ(why, directWhy[i]) << "a prefetch says why as a load does";
  }
  // A file that appears after its prefetch failed loads, as it would have
  // without the prefetch.
  const std::string late = Dir() + "/late.ttf";
  PrefetchFonts(std::vector<FontRequest>{{late, 18}});
  WaitForFontPrefetches();
  Write("late.ttf", font);
  EXPECT_NE(LoadFont(late, 18), nullptr);
}

TEST(FallbackFont, Metrics) {
  const FontData& font = *FallbackFont();
  EXPECT_EQ(font.lineHeight, 16);
  EXPECT_EQ(font.ascender, 12);
  EXPECT_FALSE(font.filtered);
  ASSERT_EQ(font.glyphs.size(), 98u);  // 32..127, U+00A9 and U+00D7
  ExpectWellFormed(font);
  for (const Glyph& glyph : font.glyphs) {
    EXPECT_EQ(glyph.advance, 8);
    EXPECT_EQ(glyph.left, 0);
    EXPECT_EQ(glyph.top, 0);
    EXPECT_EQ(glyph.width, 8);
    EXPECT_EQ(glyph.height, 16);
  }
  const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0},
      {"Launch Game!", 96},
      {" ~\x7F", 24},
      {"caf\xC3\xA9", 24},           // U+00E9 is not among the glyphs
      {"\xC2\xA9 2\xC3\x97" "3", 40},   // the copyright and multiplication signs are
      {"\t\x1F\x80\xE2\x82\xAC", 0},  // control codes, a stray byte, the euro sign
  };
  for (const auto& c : cases) EXPECT_EQ(MeasureText(font, c.text), c.width) << c.text;
  EXPECT_EQ(FindGlyph(font, 31), nullptr);
  EXPECT_EQ(FindGlyph(font, 128), nullptr);
  EXPECT_EQ(&FallbackFont(), &FallbackFont());
}

TEST(FallbackFont, GlyphBits) {
  const FontData& font = *FallbackFont();
  // Draws a glyph as 16 rows of 8 marks and a line break, so row n starts at n * 9 in the string.
  // A missing glyph gives an empty string, which matches none of the pictures below.
  const auto picture = [&](char32_t code) {
    const Glyph* glyph = FindGlyph(font, code);
    std::string rows;
    if (!glyph) return rows;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x) {
        const std::uint8_t coverage = CoverageAt(font, *glyph, x, y);
        rows += coverage == 255 ? '#' : coverage == 0 ? '.' : '?';
      }
      rows += '\n';
    }
    return rows;
  };
  EXPECT_EQ(picture(U'A'),
            "........\n"
            "........\n"
            "..####..\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            "........\n"
            "........\n"
            "........\n"
            "........\n");
  std::string empty;
  for (int y = 0; y < 16; ++y) empty += "........\n";
  EXPECT_EQ(picture(U' '), empty);
  // 'L' tells left from right: its stem is on the left, its foot on the baseline.
  const std::string l = picture(U'L');
  // Row 5 crosses the stem only; row 11 is the last above the baseline, as the ascender is 12.
  EXPECT_EQ(l.substr(5 * 9, 9), ".#......\n");
  EXPECT_EQ(l.substr(11 * 9, 9), ".######.\n");
  // A descender reaches below the baseline (row 12 on).
  EXPECT_NE(picture(U'g').substr(12 * 9, 9), "........\n");
}

}  // namespace
}  // namespace platform
