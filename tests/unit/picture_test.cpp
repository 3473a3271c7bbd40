// Loading pictures from files (flags, masking, handles, files that are not
// pictures, decoding ahead on the worker) and blank pictures whose pixels are
// written one by one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/picture_files.h"
#include "rules/area_resample.h"
#include "prefetch_wait.h"
#include "png_encoder.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using Bytes = std::vector<std::uint8_t>;

class LoadPictureTest : public testing::Test {
 protected:
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer, and `pattern` then holds the real folder name. The automatic centre handle is a
  // setting shared by the whole process; it is switched off here and again in TearDown, so that a
  // test which turns it on cannot change the handles of the next one.
  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "pictures-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetAutoMidHandle(false);
  }
  void TearDown() override {
    SetAutoMidHandle(false);
    fs::remove_all(dir_);
  }

  // Puts the bytes into the test's own folder and returns the full path, ready for LoadPicture.
  // The unnamed stream closes at the end of its statement, so the file is complete when the path
  // is returned.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // 3 x 5 RGB without alpha: black at (1, 2), everything else (30, 60, 90).
  std::string WriteRgb() {
    pngtest::PngRecipe recipe;
    recipe.width = 3;
    recipe.height = 5;
    for (int i = 0; i < 15; ++i) recipe.rows.insert(recipe.rows.end(), {30, 60, 90});
    // Pixel (1, 2) is number 2 * 3 + 1 = 7 in row order and takes three samples in the file, so
    // samples 21 to 23 become black.
    std::fill_n(recipe.rows.begin() + (2 * 3 + 1) * 3, 3, 0);
    return Write("rgb.png", pngtest::EncodePng(recipe));
  }

  fs::path dir_;
};

TEST_F(LoadPictureTest, KeepsFlagsAndPixels) {
  const Picture picture = LoadPicture(WriteRgb(), kFiltered);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PictureWidth(picture), 3);
  EXPECT_EQ(PictureHeight(picture), 5);
  EXPECT_EQ(picture->flags, kFiltered);
  EXPECT_FALSE(picture->image.hasAlpha);
  // The decoded picture has four bytes a pixel even when the file has three, so pixel 7 now starts
  // at byte 28. Its alpha is filled in as 255 while `hasAlpha` stays false, and without the
  // masking flag black stays black.
  const std::uint8_t* black = &picture->image.rgba[(2 * 3 + 1) * 4];
  EXPECT_EQ(Bytes(black, black + 4), (Bytes{0, 0, 0, 255}));
  EXPECT_EQ(HandleX(picture), 0.0f);
  EXPECT_EQ(HandleY(picture), 0.0f);
}

TEST_F(LoadPictureTest, MaskedFlagMasksBlack) {
  const Picture picture = LoadPicture(WriteRgb(), kAutoPictureFlags);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->flags, kAutoPictureFlags);
  EXPECT_TRUE(picture->image.hasAlpha);
  const std::uint8_t* black = &picture->image.rgba[(2 * 3 + 1) * 4];
  // Masking clears the alpha and also replaces the black by the colour of the surrounding pixels,
  // so no black is left under the transparent pixel. The next check makes sure that a pixel of
  // another colour stays solid.
  EXPECT_EQ(Bytes(black, black + 4), (Bytes{30, 60, 90, 0}));
  EXPECT_EQ(picture->image.rgba[3], 255);
}

// The setting counts at the moment of loading: switching it off again leaves the handle of
// `centred` alone and affects just the later load. The centre of 3 x 5 is kept as 1.5 and 2.5,
// without rounding. SetHandle may then put the handle outside the picture, even at a negative
// position.
TEST_F(LoadPictureTest, AutoMidHandleCentresLaterPictures) {
  const std::string path = WriteRgb();
  SetAutoMidHandle(true);
  const Picture centred = LoadPicture(path, kAutoPictureFlags);
  SetAutoMidHandle(false);
  const Picture cornered = LoadPicture(path, kAutoPictureFlags);
  ASSERT_NE(centred, nullptr);
  ASSERT_NE(cornered, nullptr);
  EXPECT_EQ(HandleX(centred), 1.5f);
  EXPECT_EQ(HandleY(centred), 2.5f);
  EXPECT_EQ(HandleX(cornered), 0.0f);
  EXPECT_EQ(HandleY(cornered), 0.0f);
  SetHandle(cornered, 4, -2.5f);
  EXPECT_EQ(HandleX(cornered), 4.0f);
  EXPECT_EQ(HandleY(cornered), -2.5f);
}

TEST_F(LoadPictureTest, WhatIsNotAPictureFileGivesNone) {
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. A
  // loader that simply opened the path would hang the test instead of failing it.
  const std::string fifo = (dir_ / "fifo.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string oversized = Write("oversized.png", Bytes(100, 0));
  // Sparse: past the size cap without writing 64 MiB.
  ASSERT_EQ(truncate(oversized.c_str(), (off_t{64} << 20) + 1), 0);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", (dir_ / "missing.png").string()},
      {"directory", dir_.string()},
      {"empty file", Write("empty.png", {})},
      {"text file", Write("text.png", Bytes{'h', 'e', 'l', 'l', 'o'})},
      {"FIFO with no writer", fifo},
      {"file over 64 MiB", oversized},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoadPicture(c.path, kAutoPictureFlags), nullptr);
  }
}

// Pictures decoded ahead on the worker thread must be the pictures a load
// gives by itself, and fail where it fails.
class PrefetchPictureTest : public LoadPictureTest {
 protected:
  // 4 x 3 RGBA, every pixel different, some translucent.
  std::string WriteRgba(const std::string& name) {
    pngtest::PngRecipe recipe;
    recipe.width = 4;
    recipe.height = 3;
    recipe.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Red counts from 0 to 11, so a lost or swapped pixel shows in a comparison. Alpha is 20
    // throughout.
    for (std::uint8_t i = 0; i < 12; ++i) recipe.rows.insert(recipe.rows.end(), {i, 2, 3, 20});
    return Write(name, pngtest::EncodePng(recipe));
  }
};

// Compares what a caller can see of two pictures, but not their `version`. A failed ASSERT leaves
// just this helper, which must return void for that reason; the calling test goes on.
void ExpectSamePicture(const Picture& actual, const Picture& expected) {
  ASSERT_NE(actual, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(actual->image.width, expected->image.width);
  EXPECT_EQ(actual->image.height, expected->image.height);
  EXPECT_EQ(actual->image.hasAlpha, expected->image.hasAlpha);
  EXPECT_EQ(actual->image.rgba, expected->image.rgba);
  EXPECT_EQ(actual->flags, expected->flags);
  EXPECT_EQ(HandleX(actual), HandleX(expected));
  EXPECT_EQ(HandleY(actual), HandleY(expected));
}

TEST_F(PrefetchPictureTest, LoadTakesTheWorkersPixelsOnce) {
  const struct {
    const char* name;
    std::string path;
    int flags;
    bool centred;
  } cases[] = {
      {"masked RGB", WriteRgb(), kAutoPictureFlags, false},
      {"RGBA, centre handle", WriteRgba("rgba.png"), kFiltered, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetAutoMidHandle(c.centred);
    // The reference is loaded before the prefetch starts. Loaded afterwards, it would take the
    // worker's pixels itself and leave none for the load under test.
    const Picture direct = LoadPicture(c.path, c.flags);
    PrefetchPictures(std::vector{c.path});
    WaitForPrefetches();
    // Gone from the disk: only the worker's pixels can make the picture now.
    fs::remove(c.path);
    // PrefetchPictures is given paths alone, so the flags and the centre handle must be applied
    // when the load takes the pixels. That is why the cases differ in both.
    ExpectSamePicture(LoadPicture(c.path, c.flags), direct);
    EXPECT_EQ(LoadPicture(c.path, c.flags), nullptr) << "prefetched pixels are taken once";
  }
}

// Loads that catch the worker before, during and after each decode.
TEST_F(PrefetchPictureTest, LoadsRacingTheWorkerGiveTheSamePictures) {
  std::vector<std::string> paths;
  // The files all hold the same pixels, so one directly loaded picture serves as the reference for
  // all 24.
  for (int i = 0; i < 24; ++i) paths.push_back(WriteRgba("rgba" + std::to_string(i) + ".png"));
  const Picture direct = LoadPicture(paths[0], kAutoPictureFlags);
  // There is no wait after this call on purpose: the loop starts loading while the worker may
  // still have most of the list before it.
  PrefetchPictures(paths);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ExpectSamePicture(LoadPicture(path, kAutoPictureFlags), direct);
  }
}

TEST_F(PrefetchPictureTest, BadFilesFailAsLoadedDirectly) {
  const std::string fifo = (dir_ / "fifo.png").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pngtest::PngRecipe tiny;
  // The recipe defaults to 1 x 1 RGB, so three samples are the whole picture.
  tiny.rows = {1, 2, 3};
  Bytes truncated = pngtest::EncodePng(tiny);
  truncated.resize(truncated.size() / 2);
  const std::string bad[] = {
      (dir_ / "missing.png").string(), dir_.string(),  Write("empty.png", {}),
      Write("text.png", Bytes{'h', 'i'}), Write("truncated.png", truncated), fifo,
  };
  PrefetchPictures(bad);
  // This wait also shows that the FIFO does not hold up the worker; if it did, the test would
  // never get past this line.
  WaitForPrefetches();
  for (const std::string& path : bad) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LoadPicture(path, kAutoPictureFlags), nullptr);
  }
  // A file that appears after its prefetch failed loads, as it would have
  // without the prefetch.
  const std::string late = (dir_ / "late.png").string();
  PrefetchPictures(std::vector{late});
  WaitForPrefetches();
  // WriteRgb writes into the same folder, so the rename makes the finished file appear under the
  // late name in one step. The load must then read the disk: a failed prefetch may not be
  // remembered as the answer for that path.
  fs::rename(WriteRgb(), late);
  EXPECT_NE(LoadPicture(late, kAutoPictureFlags), nullptr);
}

// Pictures prefetched and never loaded, the program ending while the worker
// is still decoding or after it finished: a clean exit, and under the leak
// checker nothing left behind (it would change the exit code).
TEST_F(PrefetchPictureTest, NeverLoadedPrefetchesEndCleanly) {
  // In this style the child starts the test program afresh and runs this test again up to the
  // death statement, instead of going on from a fork, which would copy just the calling thread.
  // The child therefore passes through SetUp itself and has its own folder and its own 24 files.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::string> paths;
  for (int i = 0; i < 24; ++i) paths.push_back(WriteRgba("rgba" + std::to_string(i) + ".png"));
  for (const bool waitForWorker : {false, true}) {
    SCOPED_TRACE(waitForWorker ? "worker finished" : "worker decoding");
    // std::exit runs the destructors of static objects, so the prefetch machinery is taken down
    // with pictures still unclaimed. With `waitForWorker` false this may happen in the middle of a
    // decode.
    EXPECT_EXIT(
        {
          PrefetchPictures(paths);
          if (waitForWorker) WaitForPrefetches();
          fs::remove_all(dir_);  // this child's own folder: TearDown is not reached
          std::exit(0);
        },
        testing::ExitedWithCode(0), "");
  }
}

// The pointer leads into the picture's own buffer, so it holds while the picture lives and its
// pixels are not reallocated. The coordinates must lie inside the picture. The row is widened
// before multiplying so that the offset is not computed in int.
const std::uint8_t* PixelAt(const Picture& picture, int x, int y) {
  return &picture->image.rgba[(static_cast<std::size_t>(y) * picture->image.width + x) * 4];
}

// What decides whether a picture may be drawn without blending (the
// renderer) and whether a frame covers the screen (the scene).
TEST(AllOpaqueTest, OnlyEveryPixelAtFullAlphaIsOpaque) {
  // Two pixels side by side, so each case can spoil the first or the last one alone.
  const auto image = [](bool hasAlpha, Bytes rgba) { return Image{2, 1, hasAlpha, rgba}; };
  const struct {
    const char* name;
    Image image;
    bool opaque;
  } cases[] = {
      {"every alpha 255", image(true, {1, 2, 3, 255, 4, 5, 6, 255}), true},
      {"the last pixel 254", image(true, {1, 2, 3, 255, 4, 5, 6, 254}), false},
      {"the first pixel clear", image(true, {0, 0, 0, 0, 4, 5, 6, 255}), false},
      {"stored without alpha", image(false, {1, 2, 3, 255, 4, 5, 6, 255}), true},
  };
  for (const auto& c : cases) EXPECT_EQ(AllOpaque(c.image), c.opaque) << c.name;
}

TEST(CreatePictureTest, StartsTransparentBlack) {
  const Picture picture = CreatePicture(3, 2, 1, kAutoPictureFlags | kDynamic);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(PictureWidth(picture), 3);
  EXPECT_EQ(PictureHeight(picture), 2);
  EXPECT_EQ(picture->flags, kAutoPictureFlags | kDynamic);
  EXPECT_TRUE(picture->image.hasAlpha);
  EXPECT_EQ(picture->image.rgba, Bytes(3 * 2 * 4, 0));
  EXPECT_EQ(HandleX(picture), 0.0f);
}

// The colour is given as 0xAARRGGBB and stored as red, green, blue, alpha: 0x80112233 becomes 11
// 22 33 80. The colour bytes are not multiplied by the alpha. Two writes between one lock and its
// unlock raise `version` by one, not by two.
TEST(CreatePictureTest, WritePixelStoresArgbAsRgbaBytes) {
  const Picture picture = CreatePicture(3, 2, 1, kDynamic);
  const std::uint64_t version = picture->version;
  LockPicture(picture, 0);
  WritePixel(picture, 0, 0, 0xFF000099);
  WritePixel(picture, 2, 1, 0x80112233);
  UnlockPicture(picture, 0);
  EXPECT_EQ(Bytes(PixelAt(picture, 0, 0), PixelAt(picture, 0, 0) + 4), (Bytes{0, 0, 0x99, 0xFF}));
  EXPECT_EQ(Bytes(PixelAt(picture, 2, 1), PixelAt(picture, 2, 1) + 4),
            (Bytes{0x11, 0x22, 0x33, 0x80}));
  EXPECT_EQ(picture->version, version + 1) << "the renderer must see new pixels";
}

TEST(CreatePictureTest, WritesOutsideThePictureAreIgnored) {
  const Picture picture = CreatePicture(3, 2, 1, kDynamic);
  LockPicture(picture, 0);
  // Each coordinate must be checked by itself, not just the resulting offset: (3, 0) in a picture
  // 3 wide would give pixel number 3, which exists and is the first of the second row.
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {3, 2}}) {
    WritePixel(picture, x, y, 0xFFFFFFFF);
  }
  UnlockPicture(picture, 0);
  EXPECT_EQ(picture->image.rgba, Bytes(3 * 2 * 4, 0));
}

// A picture may have a twin of twice the size, named by its loader and read
// from the current directory when a scaled window first draws it.
class SharpPictureTest : public LoadPictureTest {
 protected:
  // The base class goes first because it makes `dir_`. The old current directory is remembered
  // before moving into the new one, so that relative names such as menu/good.png are found there.
  void SetUp() override {
    LoadPictureTest::SetUp();
    previous_ = fs::current_path();
    fs::current_path(dir_);
    fs::create_directories("menu/previews");
    fs::create_directories("menu/2x/previews");
  }
  void TearDown() override {
    // The process leaves the folder before the base class deletes it; otherwise later tests would
    // run in a current directory that no longer exists.
    fs::current_path(previous_);
    LoadPictureTest::TearDown();
  }
  // An RGB picture without alpha, every pixel (30, 60, 90) but a black top-left one.
  static void WriteSized(const std::string& path, int width, int height) {
    pngtest::PngRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    for (int i = 0; i < width * height; ++i) recipe.rows.insert(recipe.rows.end(), {30, 60, 90});
    // The first three samples are the top-left pixel. Loaded with masking it becomes the
    // transparent one, which shows whether a twin got the flags of its picture.
    std::fill_n(recipe.rows.begin(), 3, 0);
    const Bytes bytes = pngtest::EncodePng(recipe);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  fs::path previous_;
};

// For a 3 x 5 picture the twin must be 6 x 10. The wide one (7 x 10) and the short one (6 x 9) are
// each wrong by one pixel on one side, so both sides have to be compared. A missing or unreadable
// twin is no failure of the picture itself, which still loads.
TEST_F(SharpPictureTest, TakesOnlyATwinOfExactlyTwiceTheSize) {
  WriteSized("menu/good.png", 3, 5);
  WriteSized("menu/2x/good.png", 6, 10);
  WriteSized("menu/previews/deep.png", 3, 5);
  WriteSized("menu/2x/previews/deep.png", 6, 10);
  WriteSized("menu/wide.png", 3, 5);
  WriteSized("menu/2x/wide.png", 7, 10);
  WriteSized("menu/short.png", 3, 5);
  WriteSized("menu/2x/short.png", 6, 9);
  WriteSized("menu/alone.png", 3, 5);
  WriteSized("menu/broken.png", 3, 5);
  std::ofstream("menu/2x/broken.png") << "not a picture";
  WriteSized("menu/elsewhere.png", 3, 5);
  WriteSized("menu/previews/elsewhere-2x.png", 6, 10);
  struct Case {
    const char* path;
    const char* sharpPath;
    bool hasTwin;
  };
  const Case cases[] = {
      {"menu/good.png", "menu/2x/good.png", true},
      {"menu/previews/deep.png", "menu/2x/previews/deep.png", true},
      {"menu/elsewhere.png", "menu/previews/elsewhere-2x.png", true},  // wherever it is named
      {"menu/wide.png", "menu/2x/wide.png", false},
      {"menu/short.png", "menu/2x/short.png", false},
      {"menu/alone.png", "menu/2x/alone.png", false},
      {"menu/broken.png", "menu/2x/broken.png", false},
      {"menu/good.png", "", false},  // none named: the twin beside it is not guessed
  };
  for (const Case& c : cases) {
    const Picture picture = LoadPicture(PictureFiles{c.path, c.sharpPath}, kAutoPictureFlags);
    SCOPED_TRACE(std::string(c.path) + " with the twin \"" + c.sharpPath + "\"");
    ASSERT_NE(picture, nullptr);
    const PictureData* sharp = SharpPicture(*picture);
    EXPECT_EQ(sharp != nullptr, c.hasTwin);
    // Compares addresses: a second call must give the very same object, or null again where there
    // was no twin.
    EXPECT_EQ(SharpPicture(*picture), sharp) << "looked for once, then kept";
    if (!sharp) continue;
    // Loaded with the picture's flags: the masked black pixel is transparent.
    EXPECT_EQ(sharp->flags, kAutoPictureFlags);
    // Bytes 3 and 7 are the alphas of the first two pixels: the black one is masked away, its
    // neighbour stays solid.
    EXPECT_EQ(sharp->image.rgba[3], 0);
    EXPECT_EQ(sharp->image.rgba[7], 255);
  }
}

TEST_F(SharpPictureTest, PixelsWrittenAfterLoadingDropTheTwin) {
  WriteSized("menu/good.png", 3, 5);
  WriteSized("menu/2x/good.png", 6, 10);
  const Picture picture = LoadPicture(PictureFiles{"menu/good.png", "menu/2x/good.png"}, 0);
  // Asking before the write proves that there was a twin, so the null afterwards comes from the
  // written pixels. The twin would still show the old ones.
  ASSERT_NE(SharpPicture(*picture), nullptr);
  LockPicture(picture, 0);
  WritePixel(picture, 0, 0, 0xFFFFFFFF);
  UnlockPicture(picture, 0);
  EXPECT_EQ(SharpPicture(*picture), nullptr);
  // A created picture has no file and so names no twin.
  EXPECT_EQ(SharpPicture(*CreatePicture(2, 2, 1, 0)), nullptr);
}

// At a fractional desktop scale a picture is its twin resampled by area to
// the scaled size, made once for that scale; never the 1x picture
// stretched, so without a twin there is none.
TEST_F(SharpPictureTest, AtAFractionalScaleTheTwinIsResampledOnce) {
  WriteSized("menu/good.png", 8, 4);
  WriteSized("menu/2x/good.png", 16, 8);
  WriteSized("menu/alone.png", 8, 4);
  const Picture picture = LoadPicture(PictureFiles{"menu/good.png", "menu/2x/good.png"}, 0);
  ASSERT_NE(picture, nullptr);
  // Read straight from the file as the source for the expected pixels. The picture is loaded with
  // flags 0, so no masking makes its twin differ from these bytes.
  const std::optional<Image> twin = ReadPngFile("menu/2x/good.png");
  ASSERT_TRUE(twin);
  struct Case {
    // The scale is counted in quarters: 5 means 125 %, so 8 x 4 becomes 8 * 5 / 4 = 10 by 4 * 5 /
    // 4 = 5.
    int quarters, width, height;
  };
  for (const Case c : {Case{5, 10, 5}, Case{6, 12, 6}, Case{7, 14, 7}}) {
    const PictureData* atScale = PictureAtScale(*picture, c.quarters);
    ASSERT_NE(atScale, nullptr) << c.quarters;
    EXPECT_EQ(atScale->image.width, c.width);
    EXPECT_EQ(atScale->image.height, c.height);
    EXPECT_EQ(atScale->image.rgba, AreaResample(*twin, c.width, c.height).rgba) << c.quarters;
    EXPECT_EQ(PictureAtScale(*picture, c.quarters), atScale) << "made once, then kept";
  }
  EXPECT_NE(SharpPicture(*picture), nullptr) << "the twin itself still loads";
  // The last scale asked for was 7, so this shows that the answer follows the scale of the call
  // and not the one made last.
  EXPECT_EQ(PictureAtScale(*picture, 6)->image.width, 12) << "made again from the kept twin";

  // Sides rounded down: 3 x 5 at 150 % is 4.5 x 7.5.
  WriteSized("menu/odd.png", 3, 5);
  // The twin is exactly double at 6 x 10, so the sizes below test the rounding alone: 3 * 6 / 4 =
  // 4.5 gives 4 and 5 * 6 / 4 = 7.5 gives 7.
  WriteSized("menu/2x/odd.png", 6, 10);
  const Picture odd = LoadPicture(PictureFiles{"menu/odd.png", "menu/2x/odd.png"}, 0);
  const PictureData* oddAtScale = PictureAtScale(*odd, 6);
  ASSERT_NE(oddAtScale, nullptr);
  EXPECT_EQ(oddAtScale->image.width, 4);
  EXPECT_EQ(oddAtScale->image.height, 7);

  const Picture alone = LoadPicture(PictureFiles{"menu/alone.png", "menu/2x/alone.png"}, 0);
  EXPECT_EQ(PictureAtScale(*alone, 6), nullptr) << "no twin: no resampled 1x picture";
  // Scale 5 was made successfully in the loop above. After the write it must give null as well,
  // since a resampled twin would show the old pixels.
  LockPicture(picture, 0);
  WritePixel(picture, 0, 0, 0xFFFFFFFF);
  UnlockPicture(picture, 0);
  EXPECT_EQ(PictureAtScale(*picture, 5), nullptr) << "pixels written after loading";
}

}  // namespace
