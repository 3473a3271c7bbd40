// Files the menu may find in menu/ instead of a picture or font: file-system
// faults (links that lead nowhere, a file that cannot be read) and PNG damage
// beyond what the decoder's own tests cover. Every one gives none.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "backend/font_data.h"
#include "core/picture_files.h"
#include "png_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kMenuFont = fs::path(POCKET_SOURCE_DIR) / "assets/menu/trebucbd.ttf";

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// An 8 x 8 RGB picture with a little of everything, so damage is the only
// reason it could fail.
Bytes ValidPng() {
  pngtest::PngRecipe recipe;
  recipe.width = 8;
  recipe.height = 8;
  for (int i = 0; i < 8 * 8 * 3; ++i) recipe.rows.push_back(static_cast<std::uint8_t>(i * 31));
  return pngtest::EncodePng(recipe);
}

class BadFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "bad-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Reachable by anyone, so a file's own mode decides whether it is read.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// ---- Faults of the file system, for both loaders ---------------------------

struct FileSystemCase {
  const char* name;
  // Puts the fault in place under `dir`, built around a file holding `valid`;
  // returns the path the loader is asked for.
  std::function<fs::path(const fs::path& dir, const Bytes& valid)> make;
};

const FileSystemCase kFileSystemCases[] = {
    {"dangling symbolic link",
     [](const fs::path& dir, const Bytes&) {
       fs::create_symlink(dir / "gone", dir / "link");
       return dir / "link";
     }},
    {"symbolic link loop",
     [](const fs::path& dir, const Bytes&) {
       fs::create_symlink(dir / "b", dir / "a");
       fs::create_symlink(dir / "a", dir / "b");
       return dir / "a";
     }},
    {"path through a file",
     [](const fs::path& dir, const Bytes& valid) {
       WriteAll(dir / "file", valid);
       return dir / "file" / "inner";
     }},
};

TEST_F(BadFilesTest, FileSystemFaultsGiveNoPictureAndNoFont) {
  const struct {
    const char* loader;
    Bytes valid;
    std::function<bool(const fs::path&)> loads;
  } loaders[] = {
      {"picture", ValidPng(),
       [](const fs::path& path) {
         return platform::LoadPicture(path.string(), platform::kAutoPictureFlags) != nullptr;
       }},
      {"font", ReadAll(kMenuFont),
       [](const fs::path& path) { return platform::LoadFont(path.string(), 18) != nullptr; }},
  };
  for (const auto& loader : loaders) {
    SCOPED_TRACE(loader.loader);
    WriteAll(dir_ / "valid", loader.valid);
    ASSERT_TRUE(loader.loads(dir_ / "valid")) << "the undamaged file must load";
    for (const FileSystemCase& c : kFileSystemCases) {
      SCOPED_TRACE(c.name);
      const fs::path case_dir = dir_ / "case";
      fs::create_directory(case_dir);
      EXPECT_FALSE(loader.loads(c.make(case_dir, loader.valid)));
      fs::remove_all(case_dir);
    }
  }
}

// Runs `load` as a user without rights to the file. Root reads any file
// whatever its mode, so a test run as root asks in a child process that has
// given up root for "nobody". Returns 1 when loaded, 0 when not, -1 when the
// child could not drop its rights.
int LoadAsUnprivileged(const std::function<bool()>& load) {
  if (geteuid() != 0) return load() ? 1 : 0;
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    _exit(load() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 2 ? -1 : WEXITSTATUS(status);
}

TEST_F(BadFilesTest, UnreadableFileGivesNone) {
  const fs::path picture = dir_ / "picture.png";
  const fs::path font = dir_ / "font.ttf";
  WriteAll(picture, ValidPng());
  fs::copy_file(kMenuFont, font);
  const auto loadPicture = [&] {
    return platform::LoadPicture(picture.string(), platform::kAutoPictureFlags) != nullptr;
  };
  const auto loadFont = [&] { return platform::LoadFont(font.string(), 14) != nullptr; };

  for (const fs::path& path : {picture, font}) fs::permissions(path, fs::perms::none);
  EXPECT_EQ(LoadAsUnprivileged(loadPicture), 0);
  EXPECT_EQ(LoadAsUnprivileged(loadFont), 0);

  // The same files load for the same user once they may be read.
  for (const fs::path& path : {picture, font}) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  EXPECT_EQ(LoadAsUnprivileged(loadPicture), 1);
  EXPECT_EQ(LoadAsUnprivileged(loadFont), 1);
}

// ---- PNG damage ---------------------------------------------------------------

Bytes Chunk(const char* type, const Bytes& data) {
  // Length, type, data and CRC, sized at once.
  Bytes chunk(12 + data.size(), 0);
  pngtest::PutBigEndian(chunk, 0, static_cast<std::uint32_t>(data.size()));
  std::copy(type, type + 4, chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  pngtest::FixCrc(chunk, 0);
  return chunk;
}

// The valid file with `chunk` inserted before the chunk of type `before`.
Bytes Inserted(const Bytes& file, const char* before, const Bytes& chunk) {
  Bytes out = file;
  const std::size_t at = *pngtest::FindChunk(file, before);
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
  return out;
}

Bytes WithoutChunk(const Bytes& file, const char* type) {
  Bytes out = file;
  const std::size_t at = *pngtest::FindChunk(file, type);
  const std::size_t length = pngtest::ChunkLength(file, at) + 12;
  out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
            out.begin() + static_cast<std::ptrdiff_t>(at + length));
  return out;
}

Bytes PalettePng() {
  pngtest::PngRecipe recipe;
  recipe.width = 4;
  recipe.height = 2;
  recipe.colourType = PNG_COLOR_TYPE_PALETTE;
  recipe.palette = {{255, 0, 0}, {0, 255, 0}};
  recipe.rows = {0, 1, 1, 0, 1, 0, 0, 1};
  return pngtest::EncodePng(recipe);
}

// The image data's deflate stream cut in half inside a chunk that is itself
// whole, with a good CRC.
Bytes ShortDeflateStream(const Bytes& file) {
  const std::size_t at = *pngtest::FindChunk(file, "IDAT");
  const std::size_t length = pngtest::ChunkLength(file, at);
  const Bytes half(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                   file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length / 2));
  return Inserted(WithoutChunk(file, "IDAT"), "IEND", Chunk("IDAT", half));
}

// A text chunk whose length field claims 2 GiB; what follows is the rest of
// the file, far short of that.
Bytes HugeTextChunk(const Bytes& file) {
  Bytes chunk = Chunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'});
  pngtest::PutBigEndian(chunk, 0, 0x7FFFFFFFu);
  return Inserted(file, "IDAT", chunk);
}

Bytes BadCrc(Bytes file, const char* type) {
  const std::size_t at = *pngtest::FindChunk(file, type);
  file[at + 8 + pngtest::ChunkLength(file, at)] ^= 0x40;
  return file;
}

TEST(BadPngTest, DamageBeyondTheDecodersOwnCasesGivesNone) {
  const Bytes valid = ValidPng();
  const Bytes palette = PalettePng();
  ASSERT_TRUE(platform::DecodePng(valid).has_value());
  ASSERT_TRUE(platform::DecodePng(palette).has_value());
  Bytes zeroWidth = valid;
  pngtest::PutBigEndian(zeroWidth, 16, 0);
  pngtest::FixCrc(zeroWidth, 8);

  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"text chunk claiming 2 GiB", HugeTextChunk(valid)},
      {"zero width", zeroWidth},
      {"bad PLTE CRC", BadCrc(palette, "PLTE")},
      {"palette picture without PLTE", WithoutChunk(palette, "PLTE")},
      {"deflate stream cut short in a whole IDAT", ShortDeflateStream(valid)},
      {"unknown critical chunk", Inserted(valid, "IDAT", Chunk("QQQQ", {1, 2, 3}))},
      {"second IHDR", Inserted(valid, "IDAT", Chunk("IHDR", Bytes(valid.begin() + 16,
                                                                  valid.begin() + 29)))},
      {"no IDAT", WithoutChunk(valid, "IDAT")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(platform::DecodePng(c.file).has_value());
  }
}

// Chunks the pixels do not need are skipped unread, damaged or not.
TEST(BadPngTest, DamagedAncillaryChunksAreSkipped) {
  const Bytes valid = ValidPng();
  const std::optional<platform::Image> expected = platform::DecodePng(valid);
  ASSERT_TRUE(expected.has_value());
  Bytes badCrc = Chunk("tEXt", {'a', 0, 'b'});
  badCrc.back() ^= 1;
  Bytes shortText = Chunk("zTXt", {'a', 0, 0, 0x78, 0x9C, 0x01});  // a cut deflate stream
  for (const Bytes& chunk : {badCrc, shortText, Chunk("eXIf", Bytes(40, 0xEE))}) {
    const std::optional<platform::Image> image =
        platform::DecodePng(Inserted(valid, "IDAT", chunk));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgba, expected->rgba);
  }
}

}  // namespace
