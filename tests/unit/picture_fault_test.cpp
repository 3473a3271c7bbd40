// Why a picture gives none, in the words a message names it with: each
// fault of the file or of its bytes told apart from the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/picture_files.h"
#include "png_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes SmallPng() {
  pngtest::PngRecipe recipe;
  recipe.width = 4;
  recipe.height = 4;
  // RowBytes gives 12 for four RGB pixels at 8 bits, so this makes 48 samples, enough for every
  // row pointer EncodePng takes.
  recipe.rows.assign(pngtest::RowBytes(recipe) * 4, 0x80);
  return pngtest::EncodePng(recipe);
}

// The small picture with its header claiming another size, CRC mended.
Bytes Claiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = SmallPng();
  const std::size_t ihdr = *pngtest::FindChunk(png, "IHDR");
  // A chunk starts with 4 bytes of length and 4 of type, so the width lies at offset 8 and the
  // height at 12. The CRC is mended last, over the new values; otherwise the case could end as a
  // checksum fault, as HeaderCrcBroken does.
  pngtest::PutBigEndian(png, ihdr + 8, width);
  pngtest::PutBigEndian(png, ihdr + 12, height);
  pngtest::FixCrc(png, ihdr);
  return png;
}

// An empty `why` marks bytes that must decode; any other is the exact text expected. `make` is a
// plain function pointer, so the lambdas in the table cannot capture.
struct BytesCase {
  const char* name;
  Bytes (*make)();
  const char* why;
};

void PrintTo(const BytesCase& c, std::ostream* out) { *out << c.name; }

const BytesCase kBytes[] = {
    {"Sound", SmallPng, ""},
    {"Empty", [] { return Bytes{}; }, "is not a PNG"},
    {"Text", [] { return Bytes(3000, 0x5A); }, "is not a PNG"},
    {"HalfASignature",
     [] {
       // A PNG signature has 8 bytes. These 5 agree with its start, so the file counts as cut
       // short and not as some other format.
       Bytes png = SmallPng();
       png.resize(5);
       return png;
     },
     "is truncated"},
    {"CutInTheMiddle",
     [] {
       Bytes png = SmallPng();
       png.resize(png.size() / 2);
       return png;
     },
     "is truncated"},
    {"HeaderCrcBroken",
     [] {
       Bytes png = SmallPng();
       // Signature 8, length 4, type 4 and header data 13 make 29, so the CRC fills bytes 29 to 32
       // and this flips a bit in its last byte.
       png[32] ^= 0x01;
       return png;
     },
     "is damaged"},
    // Each side within the limit, the whole over it.
    {"SixteenThousandByTwelveThousand", [] { return Claiming(16000, 12000); },
     "is too large: 16000 \u00D7 12000 pixels, over the limit of 16384 a side and 67108864 in all"},
    {"SideOverTheLimit", [] { return Claiming(100000, 100000); },
     "is too large: 100000 \u00D7 100000 pixels, over the limit of 16384 a side and 67108864 in all"},
    // Within every limit, but far more pixels than the file could hold.
    {"MorePixelsThanTheFileHolds", [] { return Claiming(4000, 4000); }, "is truncated"},
};

class PictureFaultTest : public testing::TestWithParam<BytesCase> {
 protected:
  // The folder is named after the case, so cases run in parallel processes do not meet. Clearing
  // it first removes what an aborted run left.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("pocket-picture-faults-" + std::string(GetParam().name));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(PictureFaultTest, FileSaysWhyItGivesNoPicture) {
  const Bytes bytes = GetParam().make();
  const fs::path file = folder_ / "picture.png";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The old text proves that a successful read empties `why`: the Sound case expects an empty
  // string.
  std::string why = "left from before";
  const std::optional<platform::Image> image = platform::ReadPngFile(file.string(), &why);
  EXPECT_EQ(image.has_value(), std::string(GetParam().why).empty());
  EXPECT_EQ(why, GetParam().why);
  EXPECT_EQ(platform::DecodePng(bytes).has_value(), image.has_value());
}

INSTANTIATE_TEST_SUITE_P(Bytes, PictureFaultTest, testing::ValuesIn(kBytes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFault, FilesThatAreNotThereOrNotFiles) {
  const fs::path folder = fs::temp_directory_path() / "pocket-picture-faults-files";
  fs::remove_all(folder);
  fs::create_directories(folder / "a folder.png");
  const std::pair<fs::path, const char*> cases[] = {
      {folder / "missing.png", "is missing"},
      {folder / "no such folder" / "x.png", "is missing"},
      {folder / "a folder.png", "is not a file"},
  };
  for (const auto& [path, words] : cases) {
    std::string why;
    EXPECT_FALSE(platform::ReadPngFile(path.string(), &why)) << path;
    EXPECT_EQ(why, words) << path;
    EXPECT_EQ(platform::LoadPicture(path.string(), 0, &why), nullptr);
    EXPECT_EQ(why, words) << "LoadPicture says the same: " << path;
  }
  fs::remove_all(folder);
}

}  // namespace
