// Image fonts from TrueType files: every glyph the menu can show is rendered
// once at load time into one coverage atlas, so drawing text never touches
// FreeType. The face and the library are gone when LoadFont returns. Fonts
// the start-up names are rendered ahead, on a worker thread.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/prefetches.h"
#include "core/read_file.h"
#include "core/text_layout.h"
#include "rules/utf8.h"

namespace platform {
namespace {

// Wide enough for every glyph up to 64 pixels; larger sizes (a window drawn
// at 3x, say) get a wider atlas.
constexpr int kAtlasWidth = 512;
constexpr int kAtlasWidthPixelSize = 64;
constexpr int kMaxAtlasWidth = 4096;
// A hostile face can ask for glyphs of any size; these bound the atlas.
constexpr int kMaxAtlasHeight = 4096;
constexpr int kGlyphGap = 1;

// Printable ASCII, Latin-1, the general punctuation dashes and quotes, and
// the euro sign: what menu texts use. Rendering only these keeps start-up fast.
constexpr std::pair<char32_t, char32_t> kRenderedRanges[] = {
    {0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Members are destroyed in reverse order: the face before its library, and
// the file bytes the face reads from last of all. Moving the struct keeps the
// bytes where they are, so the face's pointer into them stays good.
struct OpenFace {
  std::vector<FT_Byte> bytes;
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
};

int RoundToPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// A TrueType or OpenType file (the first face of a collection) whose table
// directory names more bytes than the file holds. FreeType opens such a file
// and quietly drops every table that runs past its end, the glyph outlines
// among them, so a cut file tells nothing of itself.
bool IsTruncatedFontFile(std::span<const FT_Byte> bytes) {
  const auto read32 = [&](std::size_t at) -> std::optional<std::size_t> {
    if (at + 4 > bytes.size()) return std::nullopt;
    return std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
           std::size_t{bytes[at + 2]} << 8 | std::size_t{bytes[at + 3]};
  };
  std::size_t start = 0;
  if (read32(0) == 0x74746366) {  // 'ttcf'
    const std::optional<std::size_t> first = read32(12);
    if (!first) return true;
    start = *first;
  }
  const std::optional<std::size_t> version = read32(start);
  if (version != 0x00010000 && version != 0x4F54544F && version != 0x74727565) {
    return false;  // not 1.0, 'OTTO' or 'true': no directory to go by
  }
  if (start + 6 > bytes.size()) return true;
  const std::size_t tables = std::size_t{bytes[start + 4]} << 8 | bytes[start + 5];
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t entry = start + 12 + 16 * i;
    const std::optional<std::size_t> offset = read32(entry + 8), length = read32(entry + 12);
    if (!offset || !length || *offset + *length > bytes.size()) return true;
  }
  return false;
}

// Why bytes that are there make no font: the file is truncated when its
// table directory says so, else `otherwise`.
std::string DescribeUnusable(std::span<const FT_Byte> bytes, const std::string& otherwise) {
  return IsTruncatedFontFile(bytes) ? "is truncated" : otherwise;
}

std::optional<OpenFace> OpenFontFile(const std::string& path, std::string* why) {
  FileFault fault = FileFault::kNone;
  std::optional<std::vector<FT_Byte>> bytes = ReadWholeFile(path, &fault);
  if (!bytes) {
    if (why) *why = DescribeFileFault(fault);
    return std::nullopt;
  }
  OpenFace open;
  open.bytes = std::move(*bytes);
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    if (why) *why = "cannot be read: FreeType did not start";
    return std::nullopt;
  }
  open.library.reset(library);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, open.bytes.data(), static_cast<FT_Long>(open.bytes.size()),
                         0, &face) != 0) {
    if (why) *why = DescribeUnusable(open.bytes, "is not a font");
    return std::nullopt;
  }
  open.face.reset(face);
  if (!face->charmap) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return open;
}

// The size asked for, in 64ths of a pixel, where the face scales; else the
// largest whole size not above it that the face accepts (bitmap-only faces
// accept only their own strikes). The whole pixels set, or zero when none.
int SetLargestAcceptedSize(FT_Face face, int sizeIn64ths) {
  const int pixelSize = sizeIn64ths / 64;
  if (FT_IS_SCALABLE(face) && sizeIn64ths % 64 != 0 &&
      FT_Set_Char_Size(face, 0, sizeIn64ths, 72, 72) == 0)
    return std::max(RoundToPixels(sizeIn64ths), 1);
  for (int size = pixelSize; size >= 1; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0) return size;
  }
  return 0;
}

int AtlasWidthFor(int pixelSize) {
  const int steps = (pixelSize + kAtlasWidthPixelSize - 1) / kAtlasWidthPixelSize;
  return std::clamp(kAtlasWidth * steps, kAtlasWidth, kMaxAtlasWidth);
}

// Places glyph boxes left to right on shelves as tall as their tallest box.
class ShelfPacker {
 public:
  explicit ShelfPacker(int atlasWidth) : atlasWidth_(atlasWidth) {}

  // Top-left corner for a w x h box, or nothing when the atlas is full.
  std::optional<std::pair<int, int>> Place(int width, int height) {
    if (width > atlasWidth_) return std::nullopt;
    int x = x_, y = y_, shelf = shelfHeight_;
    if (x + width > atlasWidth_) {
      x = 0;
      y += shelf + kGlyphGap;
      shelf = 0;
    }
    if (y + height > kMaxAtlasHeight) return std::nullopt;
    x_ = x + width + kGlyphGap;
    y_ = y;
    shelfHeight_ = std::max(shelf, height);
    return std::pair{x, y};
  }
  int UsedHeight() const { return y_ + shelfHeight_; }

 private:
  int atlasWidth_;
  int x_ = 0;
  int y_ = 0;
  int shelfHeight_ = 0;
};

// Bytes one stored row of a bitmap takes in its pixel mode.
std::size_t StoredRowBytes(const FT_Bitmap& bitmap) {
  const std::size_t width = bitmap.width;
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (width + 7) / 8;
    case FT_PIXEL_MODE_GRAY2: return (width + 3) / 4;
    case FT_PIXEL_MODE_GRAY4: return (width + 1) / 2;
    case FT_PIXEL_MODE_BGRA: return width * 4;
    default: return width;
  }
}

// Copies a rendered bitmap into the atlas as 8-bit coverage. Bitmaps other
// than 8-bit grey (1-bit strikes, colour glyphs) are converted first and
// their levels stretched to 0..255.
bool CopyCoverage(FT_Library library, const FT_Bitmap& source, FontData& font, int atlasX,
                  int atlasY) {
  // A damaged bitmap font can leave out a glyph's rows (FreeType then hands
  // over no buffer) or store rows shorter than the glyph is wide.
  if (!source.buffer ||
      static_cast<std::size_t>(std::abs(source.pitch)) < StoredRowBytes(source)) {
    return false;
  }
  FT_Bitmap converted;
  FT_Bitmap_Init(&converted);
  const FT_Bitmap* bitmap = &source;
  int levels = source.num_grays;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library, &source, &converted, 1) != 0) {
      FT_Bitmap_Done(library, &converted);
      return false;
    }
    bitmap = &converted;
    levels = converted.num_grays;
  }
  const int maxLevel = std::max(levels - 1, 1);
  for (unsigned row = 0; row < bitmap->rows; ++row) {
    // A negative pitch stores the rows bottom first.
    const std::ptrdiff_t stride = bitmap->pitch;
    const unsigned stored = stride < 0 ? bitmap->rows - 1 - row : row;
    const unsigned char* in = bitmap->buffer + static_cast<std::ptrdiff_t>(stored) * std::abs(stride);
    std::uint8_t* out =
        font.atlas.data() + static_cast<std::size_t>(atlasY + row) * font.atlasWidth + atlasX;
    for (unsigned column = 0; column < bitmap->width; ++column) {
      out[column] = static_cast<std::uint8_t>(std::min(in[column], std::uint8_t(maxLevel)) *
                                              255 / maxLevel);
    }
  }
  FT_Bitmap_Done(library, &converted);
  return true;
}

enum class GlyphResult { kAdded, kNotInFace, kBroken, kNoRoom };

// Renders one code into the font. kBroken: the face has the code but its
// glyph cannot be loaded or rendered; kNoRoom: the atlas is full.
GlyphResult AddGlyph(FT_Library library, FT_Face face, char32_t code, ShelfPacker& packer,
                     FontData& font) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return GlyphResult::kNotInFace;
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) {
    return GlyphResult::kBroken;
  }
  const FT_GlyphSlot slot = face->glyph;
  Glyph glyph;
  glyph.code = code;
  glyph.advance = RoundToPixels(slot->advance.x);
  glyph.left = slot->bitmap_left;
  glyph.top = font.ascender - slot->bitmap_top;
  glyph.width = static_cast<int>(slot->bitmap.width);
  glyph.height = static_cast<int>(slot->bitmap.rows);
  if (glyph.width > 0 && glyph.height > 0) {
    const std::optional<std::pair<int, int>> place = packer.Place(glyph.width, glyph.height);
    if (!place) return GlyphResult::kNoRoom;
    std::tie(glyph.atlasX, glyph.atlasY) = *place;
    font.atlas.resize(static_cast<std::size_t>(packer.UsedHeight()) * font.atlasWidth);
    if (!CopyCoverage(library, slot->bitmap, font, glyph.atlasX, glyph.atlasY)) {
      return GlyphResult::kBroken;
    }
  } else {
    glyph.width = glyph.height = 0;
  }
  font.glyphs.push_back(glyph);
  return GlyphResult::kAdded;
}

// A character the built-in font covers is one the menu's texts may use (its
// own test holds it to that), so a face that has such a character but cannot
// draw it would lose letters from the menu's texts: the built-in font draws
// better. Empty when every one the face has is drawn.
std::string FirstBrokenMenuCharacter(const std::vector<char32_t>& broken) {
  const FontData& builtIn = *FallbackFont();
  for (char32_t code : broken) {
    if (!FindGlyph(builtIn, code)) continue;
    if (code > 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
  }
  return {};
}

bool AnyGlyphHasPixels(const FontData& font) {
  return std::any_of(font.glyphs.begin(), font.glyphs.end(),
                     [](const Glyph& glyph) { return glyph.width > 0 && glyph.height > 0; });
}

Font RenderFont(const std::string& path, int sizeIn64ths, std::string* why) {
  if (why) why->clear();
  const int pixelSize = sizeIn64ths / 64;
  if (sizeIn64ths <= 0) {
    if (why) *why = "cannot be drawn at " + std::to_string(pixelSize) + " pixels";
    return nullptr;
  }
  std::optional<OpenFace> open = OpenFontFile(path, why);
  if (!open) return nullptr;
  FT_Face face = open->face.get();
  auto font = std::make_shared<FontData>();
  font->pixelSize = SetLargestAcceptedSize(face, sizeIn64ths);
  if (font->pixelSize == 0) {
    if (why) *why = "has no size of " + std::to_string(pixelSize) + " pixels or less";
    return nullptr;
  }
  font->ascender = RoundToPixels(face->size->metrics.ascender);
  font->lineHeight = RoundToPixels(face->size->metrics.height);
  if (font->lineHeight <= 0) font->lineHeight = font->pixelSize;
  font->atlasWidth = AtlasWidthFor(font->pixelSize);
  font->sourcePath = path;

  ShelfPacker packer(font->atlasWidth);
  std::vector<char32_t> broken;
  for (const auto& [first, last] : kRenderedRanges) {
    for (char32_t code = first; code <= last; ++code) {
      if (AddGlyph(open->library.get(), face, code, packer, *font) == GlyphResult::kBroken) {
        broken.push_back(code);
      }
    }
  }
  if (font->glyphs.empty()) {
    if (why) *why = DescribeUnusable(open->bytes, "has none of the characters the menu draws");
    return nullptr;
  }
  // A TrueType file cut inside its outlines still opens, every glyph empty.
  if (!AnyGlyphHasPixels(*font)) {
    if (why) *why = DescribeUnusable(open->bytes, "is damaged: every glyph is empty");
    return nullptr;
  }
  if (const std::string character = FirstBrokenMenuCharacter(broken); !character.empty()) {
    if (why) *why = DescribeUnusable(open->bytes, "is damaged: " + character + " cannot be drawn");
    return nullptr;
  }
  font->atlasHeight = std::max(packer.UsedHeight(), 1);
  font->atlas.resize(static_cast<std::size_t>(font->atlasHeight) * font->atlasWidth);
  return font;
}

Font RenderRequestedFont(const FontRequest& request) {
  return RenderFont(request.path, request.pixelSize * 64, nullptr);
}

// Destroyed when the program ends: the worker is stopped and joined then.
FontPrefetcher prefetch(RenderRequestedFont);

}  // namespace

void PrefetchFonts(std::span<const FontRequest> fonts) { prefetch.Queue(fonts); }

FontPrefetcher& FontPrefetch() { return prefetch; }

Font LoadFont(const std::string& path, int pixelSize) { return LoadFont(path, pixelSize, nullptr); }

Font LoadFont(const std::string& path, int pixelSize, std::string* why) {
  // A prefetch that got no font is not trusted with the verdict: the file is
  // read again here, so a missing or broken file fails as it always has, and
  // says why.
  if (Font taken = prefetch.Take({path, pixelSize})) {
    if (why) why->clear();
    return taken;
  }
  return RenderFont(path, pixelSize * 64, why);
}

const FontData* ScaledFont(const FontData& font, int sizeIn64ths) {
  if (font.sourcePath.empty()) return nullptr;
  for (const auto& [size, twin] : font.scaledTwins) {
    if (size == sizeIn64ths) return twin.get();
  }
  // A failure is kept too, so a face that cannot be read again is tried once.
  // Rendered here: the start-up never asks ahead for a scaled size.
  font.scaledTwins.emplace_back(sizeIn64ths, RenderFont(font.sourcePath, sizeIn64ths, nullptr));
  return font.scaledTwins.back().second.get();
}

const Glyph* FindGlyph(const FontData& font, char32_t code) {
  const auto found = std::lower_bound(
      font.glyphs.begin(), font.glyphs.end(), code,
      [](const Glyph& glyph, char32_t wanted) { return glyph.code < wanted; });
  if (found == font.glyphs.end() || found->code != code) return nullptr;
  return &*found;
}

const Glyph* NextGlyph(const FontData& font, std::string_view utf8, std::size_t& index) {
  return FindGlyph(font, NextCodePoint(utf8, index));
}

int MeasureText(const FontData& font, std::string_view utf8) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (const Glyph* glyph = NextGlyph(font, utf8, i)) width += glyph->advance;
  }
  return width;
}

}  // namespace platform
