// Decoding PNG files of every colour type into 8-bit RGBA, refusing damaged
// or hostile files, and the black-is-transparent mask.
#include <gtest/gtest.h>

#include "core/picture_files.h"
#include "png_encoder.h"

namespace {

using platform::ApplyMask;
using platform::DecodePng;
using platform::Image;
using pngtest::EncodePng;
using pngtest::PngRecipe;
using Bytes = std::vector<std::uint8_t>;

// Sets the fields each case needs; tRNS, palette, interlacing and compression level keep
// PngRecipe's defaults until a case changes them. The rows are packed samples without PNG filter
// bytes, so a 2 x 1 RGB picture is exactly six bytes.
PngRecipe Recipe(int width, int height, int bitDepth, int colourType, Bytes rows) {
  PngRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.bitDepth = bitDepth;
  recipe.colourType = colourType;
  recipe.rows = std::move(rows);
  return recipe;
}

// A tRNS colour for libpng, which reads gray for greyscale pictures and red, green and blue for
// RGB ones. Callers pass zero for the half that does not apply.
png_color_16 Transparent(png_uint_16 red, png_uint_16 green, png_uint_16 blue, png_uint_16 grey) {
  png_color_16 colour{};
  colour.red = red;
  colour.green = green;
  colour.blue = blue;
  colour.gray = grey;
  return colour;
}

// A 9 x 9 RGB picture in which every pixel differs, so an interlace pass
// that lands in the wrong place shows.
PngRecipe InterlacedPattern(Bytes* expected) {
  Bytes rows;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The largest values are 224, 224 and 80, so no cast wraps. Red and green alone identify the
      // pixel: x = 2, y = 3 gives 56, 84, 21.
      const Bytes pixel = {static_cast<std::uint8_t>(x * 28), static_cast<std::uint8_t>(y * 28),
                           static_cast<std::uint8_t>(x * 9 + y)};
      rows.insert(rows.end(), pixel.begin(), pixel.end());
      expected->insert(expected->end(), pixel.begin(), pixel.end());
      expected->push_back(255);
    }
  }
  PngRecipe recipe = Recipe(9, 9, 8, PNG_COLOR_TYPE_RGB, rows);
  // The rows stay in plain top-to-bottom order, as does the expected result. Adam7 works in 8 x 8
  // tiles, so nine pixels a side also leave partial tiles at the right and bottom edges.
  recipe.interlaced = true;
  return recipe;
}

// The last two fields are what decoding must give. hasAlpha is true for an alpha channel and for a
// tRNS chunk alike; rgba holds four bytes a pixel, with 255 where the file gives no alpha.
struct DecodeCase {
  const char* name;
  PngRecipe recipe;
  bool hasAlpha;
  Bytes rgba;
};

std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  cases.push_back({"RGB", Recipe(2, 1, 8, PNG_COLOR_TYPE_RGB, {10, 20, 30, 40, 50, 60}), false,
                   {10, 20, 30, 255, 40, 50, 60, 255}});
  cases.push_back({"RGBA",
                   Recipe(2, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 0, 250, 251, 252, 128}), true,
                   {1, 2, 3, 0, 250, 251, 252, 128}});
  cases.push_back({"grey", Recipe(3, 1, 8, PNG_COLOR_TYPE_GRAY, {0, 77, 255}), false,
                   {0, 0, 0, 255, 77, 77, 77, 255, 255, 255, 255, 255}});
  // 0x1B is 00 01 10 11 in binary, leftmost pixel in the high bits. Samples 0 to 3 scale by 85, so
  // that 3 reaches 255.
  cases.push_back({"2-bit grey", Recipe(4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}), false,
                   {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}});
  // A fully transparent pixel keeps its colour: grey 9 with alpha 0 becomes 9, 9, 9, 0 and not
  // four zeros.
  cases.push_back({"grey and alpha", Recipe(2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {9, 0, 200, 255}),
                   true, {9, 9, 9, 0, 200, 200, 200, 255}});
  {
    DecodeCase grey{"grey with tRNS", Recipe(2, 1, 8, PNG_COLOR_TYPE_GRAY, {5, 6}), true,
                    {5, 5, 5, 0, 6, 6, 6, 255}};
    // tRNS names one grey value as transparent. The pixel of value 5 gets alpha 0 and keeps its
    // colour, while 6 stays opaque.
    grey.recipe.transparent = Transparent(0, 0, 0, 5);
    cases.push_back(grey);
  }
  {
    DecodeCase palette{"palette with tRNS", Recipe(3, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1, 2}), true,
                       {255, 0, 0, 0, 0, 255, 0, 100, 0, 0, 255, 255}};
    palette.recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.recipe.paletteAlpha = {0, 100};  // the third entry has none: opaque
    cases.push_back(palette);
  }
  {
    // Indices 2, 0, 1 packed two bits each.
    DecodeCase palette{"2-bit palette", Recipe(3, 1, 2, PNG_COLOR_TYPE_PALETTE, {0x84}), false,
                       {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}};
    // 0x84 is 10 00 01 00 in binary. The last pair pads the row to a whole byte and must not turn
    // into a pixel.
    palette.recipe.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    cases.push_back(palette);
  }
  // Both bytes of each sample are equal, so dropping the low byte and rescaling by 257 agree:
  // 0x1212 becomes 0x12 either way.
  cases.push_back({"16-bit RGB",
                   Recipe(1, 2, 16, PNG_COLOR_TYPE_RGB,
                        {0x12, 0x12, 0x34, 0x34, 0x56, 0x56, 0xFF, 0xFF, 0, 0, 0x80, 0x80}),
                   false, {0x12, 0x34, 0x56, 255, 255, 0, 0x80, 255}});
  cases.push_back({"16-bit RGBA",
                   Recipe(1, 1, 16, PNG_COLOR_TYPE_RGB_ALPHA,
                        {0xAB, 0xAB, 0, 0, 0xFF, 0xFF, 0x7F, 0x7F}),
                   true, {0xAB, 0, 0xFF, 0x7F}});
  {
    // The two pixels differ by one in blue alone, so a match on fewer than all three channels
    // would make both transparent.
    DecodeCase rgb{"RGB with tRNS", Recipe(2, 1, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 1, 2, 4}), true,
                   {1, 2, 3, 0, 1, 2, 4, 255}};
    rgb.recipe.transparent = Transparent(1, 2, 3, 0);
    cases.push_back(rgb);
  }
  {
    DecodeCase interlaced{"interlaced", {}, false, {}};
    // The pattern is appended to rgba, which therefore has to start out empty.
    interlaced.recipe = InterlacedPattern(&interlaced.rgba);
    cases.push_back(interlaced);
  }
  return cases;
}

TEST(DecodePngTest, EveryColourTypeBecomesEightBitRgba) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const Bytes file = EncodePng(c.recipe);
    ASSERT_FALSE(file.empty());
    const std::optional<Image> image = DecodePng(file);
    // The checks below dereference the image, so a failed decode has to end the test here.
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, c.recipe.width);
    EXPECT_EQ(image->height, c.recipe.height);
    EXPECT_EQ(image->hasAlpha, c.hasAlpha);
    EXPECT_EQ(image->rgba, c.rgba);
  }
}

PngRecipe Blank(int width, int height, int bitDepth, int colourType) {
  PngRecipe recipe = Recipe(width, height, bitDepth, colourType, {});
  // RowBytes needs the size and format, hence the recipe is built first with no rows. For 16384
  // one-bit pixels a row is 2048 bytes.
  recipe.rows.assign(pngtest::RowBytes(recipe) * height, 0);
  return recipe;
}

TEST(DecodePngTest, SizeLimits) {
  // Exactly at the side limit, and a picture compressed close to deflate's
  // best ratio, must not be taken for hostile files.
  const std::optional<Image> widest = DecodePng(EncodePng(Blank(16384, 1, 1, PNG_COLOR_TYPE_GRAY)));
  ASSERT_TRUE(widest.has_value());
  EXPECT_EQ(widest->width, 16384);

  // 4 MiB of zeros. Deflate tops out near 1032 to 1, so the data can shrink to about 4 kB.
  PngRecipe dense = Blank(1024, 1024, 8, PNG_COLOR_TYPE_RGB_ALPHA);
  dense.compressionLevel = 9;
  const Bytes denseFile = EncodePng(dense);
  const std::optional<Image> black = DecodePng(denseFile);
  ASSERT_TRUE(black.has_value()) << "file of " << denseFile.size() << " bytes";
  EXPECT_EQ(black->rgba.size(), 1024u * 1024 * 4);

  EXPECT_FALSE(DecodePng(EncodePng(Blank(16385, 1, 1, PNG_COLOR_TYPE_GRAY))).has_value());
  // 81 megapixels in a few kilobytes: well-formed, but more than we take.
  PngRecipe huge = Blank(9000, 9000, 1, PNG_COLOR_TYPE_GRAY);
  // Both sides are below the 16384 accepted above, so the side limit is not what refuses this one.
  // Its rows come to 9000 x 1125 bytes, about 10 MB before compression.
  huge.compressionLevel = 1;
  EXPECT_FALSE(DecodePng(EncodePng(huge)).has_value());
}

Bytes ValidFile() {
  PngRecipe recipe = Recipe(16, 16, 8, PNG_COLOR_TYPE_RGB, {});
  for (int i = 0; i < 16 * 16 * 3; ++i) {
    // The product is taken before the shift, and the cast keeps the low eight bits: i = 1 gives
    // 989, stored as 221. The uneven bytes keep IDAT long enough to be cut in the middle.
    recipe.rows.push_back(static_cast<std::uint8_t>(i * 7919 >> 3));
  }
  return EncodePng(recipe);
}

// IHDR starts at offset 8, after the signature. Its length and type take eight bytes, which puts
// width at 16, height at 20 and bit depth at 24. The file is taken by value, so the caller's copy
// stays valid.
Bytes WithIhdr(Bytes file, std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth) {
  pngtest::PutBigEndian(file, 16, width);
  pngtest::PutBigEndian(file, 20, height);
  file[24] = bitDepth;
  // Without a matching CRC these files could be refused for the checksum, and the claimed values
  // would go untested.
  pngtest::FixCrc(file, 8);
  return file;
}

struct BrokenCase {
  const char* name;
  Bytes file;
};

std::vector<BrokenCase> BrokenCases() {
  const Bytes valid = ValidFile();
  const std::size_t idat = *pngtest::FindChunk(valid, "IDAT");
  const std::size_t idatLength = pngtest::ChunkLength(valid, idat);
  std::vector<BrokenCase> cases;
  cases.push_back({"zero bytes", {}});
  cases.push_back({"signature only", Bytes(valid.begin(), valid.begin() + 8)});
  cases.push_back({"cut inside IHDR", Bytes(valid.begin(), valid.begin() + 20)});
  // idat is the offset of the chunk's length field; eight bytes of length and type come before the
  // data.
  const std::size_t idatMiddle = idat + 8 + idatLength / 2;
  cases.push_back({"cut inside IDAT", Bytes(valid.begin(), valid.begin() + idatMiddle)});
  // An IEND chunk is twelve bytes: length, type and CRC around no data. The picture data itself is
  // complete here.
  cases.push_back({"no IEND", Bytes(valid.begin(), valid.end() - 12)});
  Bytes signature = valid;
  signature[1] = 'p';
  cases.push_back({"wrong signature", signature});
  Bytes ihdrCrc = valid;
  // IHDR's 13 data bytes end at offset 28, so 29 is the first byte of its CRC.
  ihdrCrc[29] ^= 1;
  cases.push_back({"bad IHDR CRC", ihdrCrc});
  Bytes idatCrc = valid;
  idatCrc[idat + 8 + idatLength] ^= 1;
  cases.push_back({"bad IDAT CRC", idatCrc});
  cases.push_back({"IHDR claims 100000 x 100000", WithIhdr(valid, 100000, 100000, 8)});
  // Each side is within the limit, but the rows would need 192 MB, far beyond what deflate can get
  // out of a file this small.
  cases.push_back({"IHDR claims 8000 x 8000 over 1 kB", WithIhdr(valid, 8000, 8000, 8)});
  cases.push_back({"IHDR bit depth 7", WithIhdr(valid, 16, 16, 7)});
  Bytes garbage(valid.begin(), valid.begin() + 8);
  // The first four bytes, 0, 37, 74 and 111, read as a chunk length of 2443887, well past the end
  // of the file.
  for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 37));
  cases.push_back({"garbage after the signature", garbage});
  return cases;
}

TEST(DecodePngTest, DamagedOrHostileFilesGiveNone) {
  ASSERT_TRUE(DecodePng(ValidFile()).has_value());  // the damage below is what fails
  for (const BrokenCase& c : BrokenCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodePng(c.file).has_value());
  }
}

struct MaskCase {
  const char* name;
  int width, height;
  Bytes rgb;  // as decoded without alpha
  Bytes rgba;
};

std::vector<MaskCase> MaskCases() {
  // Black means all three channels are zero, so 14, 0, 1 and 0, 0, 9 stay opaque. In the first
  // case the reds sum to 109, and 109 / 8 truncates to 13. In the second, two neighbours give 21 /
  // 2 = 10, 20 / 2 = 10 and 31 / 2 = 15. The corner has three: 150 / 3, 60 / 3 and 9 / 3. In the
  // last, the right pixel stays 0 because its one neighbour was black before masking, although
  // that neighbour turns 90.
  return {
      {"centre takes the truncated average of all eight", 3, 3,
       {10, 0, 0,   11, 0, 0,   12, 0, 0,
        13, 0, 0,   0, 0, 0,    14, 0, 1,
        15, 0, 0,   16, 0, 0,   18, 0, 0},
       {10, 0, 0, 255,   11, 0, 0, 255,   12, 0, 0, 255,
        13, 0, 0, 255,   13, 0, 0, 0,     14, 0, 1, 255,
        15, 0, 0, 255,   16, 0, 0, 255,   18, 0, 0, 255}},
      {"black neighbours do not count", 3, 1,
       {10, 20, 30,   0, 0, 0,   11, 0, 1},
       {10, 20, 30, 255,   10, 10, 15, 0,   11, 0, 1, 255}},
      {"black with no coloured neighbour stays black", 2, 2,
       {0, 0, 0,   0, 0, 0,
        0, 0, 0,   0, 0, 0},
       {0, 0, 0, 0,   0, 0, 0, 0,
        0, 0, 0, 0,   0, 0, 0, 0}},
      {"corner pixel averages only the pixels inside", 2, 2,
       {0, 0, 0,     100, 0, 0,
        50, 60, 0,   0, 0, 9},
       {50, 20, 3, 0,   100, 0, 0, 255,
        50, 60, 0, 255, 0, 0, 9, 255}},
      {"neighbours are the pixels before masking", 3, 1,
       {90, 90, 90,   0, 0, 0,   0, 0, 0},
       {90, 90, 90, 255,   90, 90, 90, 0,   0, 0, 0, 0}},
  };
}

Image Decoded(int width, int height, const Bytes& rgb) {
  Image image;
  image.width = width;
  image.height = height;
  image.hasAlpha = false;
  // Reads three bytes a step, so the length of rgb must be a multiple of three.
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    image.rgba.insert(image.rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
  }
  return image;
}

TEST(ApplyMaskTest, BlackBecomesTransparentWithItsNeighboursColour) {
  for (const MaskCase& c : MaskCases()) {
    SCOPED_TRACE(c.name);
    Image image = Decoded(c.width, c.height, c.rgb);
    ApplyMask(image);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(image.rgba, c.rgba);
  }
}

TEST(ApplyMaskTest, PictureWithAlphaIsUntouched) {
  Image image = Decoded(2, 1, {0, 0, 0, 40, 50, 60});
  image.hasAlpha = true;
  // Byte 7 is the second pixel's alpha. An opaque black pixel and an unusual alpha value together
  // show both a mask applied by mistake and an alpha reset to 255.
  image.rgba[7] = 7;
  const Bytes before = image.rgba;
  ApplyMask(image);
  EXPECT_TRUE(image.hasAlpha);
  EXPECT_EQ(image.rgba, before);
}

}  // namespace
