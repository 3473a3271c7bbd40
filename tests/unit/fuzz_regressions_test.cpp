// Every input the fuzzers of the picture and font loaders were seeded with or
// ever broke them with, run through the fuzzers' own entry points and checks
// (tests/fuzz/entry_points.h) on every test run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/picture_files.h"
#include "core/text_layout.h"
#include "tests/fuzz/entry_points.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kFuzzDir = fs::path(POCKET_SOURCE_DIR) / "tests/fuzz";

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Loader {
  const char* kind;  // the folder name under corpus/ and regressions/
  std::string (*check)(std::span<const std::uint8_t>);
};

const Loader kLoaders[] = {{"png", fuzz::CheckPng}, {"font", fuzz::CheckFont}};

TEST(FuzzRegressionsTest, KeptInputsLoadSoundlyOrGiveNone) {
  for (const Loader& loader : kLoaders) {
    for (const char* set : {"corpus", "regressions"}) {
      const std::vector<fs::path> files = FilesIn(kFuzzDir / set / loader.kind);
      EXPECT_FALSE(files.empty()) << "no inputs in " << (kFuzzDir / set / loader.kind);
      for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(loader.check(ReadAll(file)), "");
      }
    }
  }
}

// The seeds must be files the loaders accept, or the checks above never see
// a decoded picture or a loaded font.
TEST(FuzzRegressionsTest, SeedsAreAcceptedFiles) {
  for (const fs::path& file : FilesIn(kFuzzDir / "corpus/png")) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(platform::DecodePng(ReadAll(file)).has_value());
  }
  for (const fs::path& file : FilesIn(kFuzzDir / "corpus/font")) {
    SCOPED_TRACE(file.string());
    const Bytes bytes = ReadAll(file);
    ASSERT_FALSE(bytes.empty());
    const platform::Font font =
        fuzz::LoadFontFromBytes(std::span(bytes).subspan(1), fuzz::FontSizeOf(bytes));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(platform::FindGlyph(*font, U'A'), nullptr);
  }
}

}  // namespace
