// The menu font cut short or with glyphs damaged: what FreeType still opens
// but cannot draw the menu's texts with gives no font (the built-in one draws
// them), while damage that spares every glyph the menu needs changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "core/text_layout.h"
#include "platform/font.h"
#include "same_font.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const std::string kMenuFont = POCKET_SOURCE_DIR "/assets/menu/trebucbd.ttf";
// The sizes the menu loads its font at.
constexpr int kMenuSizes[] = {14, 18, 24};

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t Read32(const std::string& bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return std::uint32_t{std::uint8_t(bytes.at(at + i))}; };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}
std::uint32_t Read16(const std::string& bytes, std::size_t at) {
  return std::uint32_t{std::uint8_t(bytes.at(at))} << 8 | std::uint8_t(bytes.at(at + 1));
}

struct Table {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// A table of a TrueType file, from its table directory; a failure when
// there is none of that tag.
Table FindTable(const std::string& font, const char* tag) {
  for (std::size_t i = 0; i < Read16(font, 4); ++i) {
    const std::size_t entry = 12 + 16 * i;
    if (font.compare(entry, 4, tag) == 0) return {Read32(font, entry + 8), Read32(font, entry + 12)};
  }
  ADD_FAILURE() << "no " << tag << " table";
  return {};
}

// Where the glyph FreeType maps `code` to starts in the file.
std::size_t GlyphOffset(const std::string& font, char32_t code) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  EXPECT_EQ(FT_Init_FreeType(&library), 0);
  EXPECT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(font.data()),
                               static_cast<FT_Long>(font.size()), 0, &face),
            0);
  const FT_UInt index = FT_Get_Char_Index(face, code);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  EXPECT_NE(index, 0u) << "the menu font has no glyph for U+" << std::hex << unsigned(code);
  const bool longOffsets = Read16(font, FindTable(font, "head").offset + 50) != 0;
  const std::size_t loca = FindTable(font, "loca").offset;
  const std::size_t inGlyf = longOffsets ? Read32(font, loca + 4 * index)
                                         : 2 * Read16(font, loca + 2 * index);
  return FindTable(font, "glyf").offset + inGlyf;
}

// The glyph claims more contours than its bytes hold: FreeType refuses to
// load it, and only it.
std::string WithUnreadableGlyph(std::string font, char32_t code) {
  const std::size_t at = GlyphOffset(font, code);
  font[at] = '\x7F';
  font[at + 1] = '\xFF';
  return font;
}

// Every glyph's place in the glyph table says it is empty.
std::string WithEveryGlyphEmpty(std::string font) {
  const Table loca = FindTable(font, "loca");
  std::fill_n(font.begin() + static_cast<std::ptrdiff_t>(loca.offset), loca.length, '\0');
  return font;
}

class FontDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           (std::string("font_damage_") + test->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    whole_ = ReadAll(kMenuFont);
    ASSERT_GT(whole_.size(), 100000u);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Always the same path, so that fonts from different bytes compare equal
  // in every field when their glyphs are.
  std::string Write(const std::string& bytes) const {
    const fs::path path = dir_ / "menu.ttf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
  }

  static bool FreeTypeOpens(const std::string& bytes) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    const bool opens = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                          static_cast<FT_Long>(bytes.size()), 0, &face) == 0;
    if (opens) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return opens;
  }

  std::string whole_;

 private:
  fs::path dir_;
};

// FreeType drops every table that runs past the end of the file: cut inside
// the glyph outlines (or before them), the file still opens, with every
// glyph empty. Cut after them, only tables the menu never reads are lost.
TEST_F(FontDamage, CutShortGivesNoneUnlessEveryGlyphIsWhole) {
  const Table glyf = FindTable(whole_, "glyf");
  const std::size_t glyfEnd = glyf.offset + glyf.length;
  ASSERT_LT(glyfEnd, whole_.size()) << "the outlines must not be the last table for this test";
  const struct {
    std::size_t size;
    bool freeTypeOpens;  // the fault: FreeType takes the cut file for a font
    bool loads;
  } cases[] = {
      {100, false, false},
      {1000, false, false},
      {20000, true, false},
      {glyf.offset + 1, true, false},
      {100000, true, false},
      {whole_.size() / 2, true, false},
      {glyfEnd - 1, true, false},
      {glyfEnd, true, true},
      {whole_.size() - 1, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cut to " + std::to_string(c.size) + " bytes of " + std::to_string(whole_.size()));
    const std::string cut = whole_.substr(0, c.size);
    ASSERT_EQ(FreeTypeOpens(cut), c.freeTypeOpens);
    for (int pixelSize : kMenuSizes) {
      SCOPED_TRACE(std::to_string(pixelSize) + " px");
      const Font expected = LoadFont(Write(whole_), pixelSize);
      std::string why = "not set";
      const Font font = LoadFont(Write(cut), pixelSize, &why);
      if (c.loads) {
        ExpectSameFont(font, expected);
        EXPECT_EQ(why, "");
      } else {
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(why, "is truncated");
      }
    }
  }
}

// A glyph FreeType cannot load costs the whole font only when the menu's
// texts may need it: a character the built-in font has.
TEST_F(FontDamage, GlyphsTheMenuNeedsMustDraw) {
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> damage;
    const char* why;  // empty: the font loads
    char32_t absent;  // with this character left out
  } cases[] = {
      {"capital A unreadable", [](const std::string& f) { return WithUnreadableGlyph(f, U'A'); },
       "is damaged: 'A' cannot be drawn", 0},
      {"tilde unreadable", [](const std::string& f) { return WithUnreadableGlyph(f, U'~'); },
       "is damaged: '~' cannot be drawn", 0},
      {"copyright sign unreadable",
       [](const std::string& f) { return WithUnreadableGlyph(f, U'\u00A9'); },
       "is damaged: U+00A9 cannot be drawn", 0},
      {"every glyph empty", WithEveryGlyphEmpty, "is damaged: every glyph is empty", 0},
      {"e acute unreadable", [](const std::string& f) { return WithUnreadableGlyph(f, U'\u00E9'); },
       "", U'\u00E9'},
      {"euro sign unreadable",
       [](const std::string& f) { return WithUnreadableGlyph(f, U'\u20AC'); }, "", U'\u20AC'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string damaged = c.damage(whole_);
    ASSERT_EQ(damaged.size(), whole_.size());
    ASSERT_TRUE(FreeTypeOpens(damaged));
    for (int pixelSize : kMenuSizes) {
      SCOPED_TRACE(std::to_string(pixelSize) + " px");
      const Font expected = LoadFont(Write(whole_), pixelSize);
      ASSERT_TRUE(expected);
      std::string why = "not set";
      const Font font = LoadFont(Write(damaged), pixelSize, &why);
      EXPECT_EQ(why, c.why);
      if (*c.why) {
        EXPECT_EQ(font, nullptr);
        continue;
      }
      ASSERT_TRUE(font);
      EXPECT_EQ(FindGlyph(*font, c.absent), nullptr);
      EXPECT_EQ(font->glyphs.size() + 1, expected->glyphs.size());
      for (std::string_view text : {"Select a Game", "Share on Twitter", "\u00A9 2026"}) {
        EXPECT_EQ(MeasureText(*font, text), MeasureText(*expected, text)) << text;
      }
    }
  }
}

}  // namespace
}  // namespace platform
