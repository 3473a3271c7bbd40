// The art for high-density screens as the build stages it: every picture the
// menu loads from menu/ has a twin in menu/2x/ at exactly twice its width and
// height, with the same channels, and the twin is the same picture drawn
// finer, not another one or the same one out of place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "launcher/catalogue.h"
#include "core/picture_files.h"

namespace {

namespace fs = std::filesystem;
using platform::Image;

const fs::path kMenu = fs::path(POCKET_DIST_DIR) / "menu";
const fs::path kTwins = kMenu / "2x";

// Every picture the menu loads but the previews, relative to menu/. The
// window's icon is the only PNG there without a twin: the window manager
// scales it, not the menu.
const char* const kFixedPictures[] = {
    "splash1.png",
    "title.png",
    "button.png",
    "button_play.png",
    "arrow.png",
    "focus.png",
    "focus_share.png",
    "previews/blurb.png",
};
const char* const kIcon = "icon.png";

// Every picture the menu loads, relative to menu/: the fixed ones and each
// game's preview as the catalogue names it.
std::vector<std::string> PicturesTheMenuLoads() {
  std::vector<std::string> pictures(std::begin(kFixedPictures), std::end(kFixedPictures));
  for (const std::string& file : CataloguePreviewFiles(BuiltInCatalogue())) {
    pictures.push_back(fs::relative(file, "menu").generic_string());
  }
  return pictures;
}

std::optional<Image> Decode(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return platform::DecodePng(bytes);
}

// The PNG files under `root`, relative to it, leaving out the folder `skip`.
std::set<std::string> PngsUnder(const fs::path& root, const fs::path& skip = {}) {
  std::set<std::string> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && it->path().extension() == ".png") {
      found.insert(fs::relative(it->path(), root).generic_string());
    }
  }
  return found;
}

// Premultiplied colour (and alpha, when the picture has it) as floats, so that
// the colour a fully transparent pixel happens to keep counts for nothing.
struct Plane {
  int width = 0, height = 0, channels = 0;
  std::vector<float> values;
  float At(int x, int y, int c) const { return values[(std::size_t(y) * width + x) * channels + c]; }
};

Plane Premultiplied(const Image& image) {
  Plane plane{image.width, image.height, image.hasAlpha ? 4 : 3, {}};
  plane.values.reserve(std::size_t(image.width) * image.height * plane.channels);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    const float alpha = image.rgba[i + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) plane.values.push_back(image.rgba[i + c] * alpha);
    if (image.hasAlpha) plane.values.push_back(image.rgba[i + 3]);
  }
  return plane;
}

// Each 2 x 2 block of the twin averaged into one pixel: the twin at 1x.
Plane HalveWithBox(const Plane& twin) {
  Plane half{twin.width / 2, twin.height / 2, twin.channels, {}};
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      for (int c = 0; c < twin.channels; ++c) {
        half.values.push_back((twin.At(2 * x, 2 * y, c) + twin.At(2 * x + 1, 2 * y, c) +
                               twin.At(2 * x, 2 * y + 1, c) + twin.At(2 * x + 1, 2 * y + 1, c)) /
                              4);
      }
    }
  }
  return half;
}

// Mean absolute difference per channel between `a` and `b` moved by (dx, dy),
// over the pixels both cover.
double MeanDifference(const Plane& a, const Plane& b, int dx = 0, int dy = 0) {
  double sum = 0;
  std::size_t count = 0;
  for (int y = 0; y + dy < a.height; ++y) {
    for (int x = 0; x + dx < a.width; ++x) {
      for (int c = 0; c < a.channels; ++c) sum += std::fabs(a.At(x, y, c) - b.At(x + dx, y + dy, c));
      count += a.channels;
    }
  }
  return count ? sum / double(count) : 0;
}

TEST(StagedTwins, EveryMenuPictureButTheIconHasOneAndNothingElseDoes) {
  const std::vector<std::string> menuPictures = PicturesTheMenuLoads();
  const std::set<std::string> pictures(menuPictures.begin(), menuPictures.end());
  std::set<std::string> staged = PngsUnder(kMenu, kTwins);
  EXPECT_EQ(staged.erase(kIcon), 1u) << "no staged menu/" << kIcon;
  EXPECT_EQ(staged, pictures) << "menu/ holds pictures this table does not know, or lacks some";
  EXPECT_EQ(PngsUnder(kTwins), pictures) << "menu/2x/ does not pair off with the pictures";
}

class TwinTest : public testing::TestWithParam<std::string> {};

TEST_P(TwinTest, IsTheSamePictureAtTwiceTheSize) {
  const std::optional<Image> picture = Decode(kMenu / GetParam());
  const std::optional<Image> twin = Decode(kTwins / GetParam());
  ASSERT_TRUE(picture) << "menu/" << GetParam() << " does not decode";
  ASSERT_TRUE(twin) << "menu/2x/" << GetParam() << " does not decode";
  ASSERT_EQ(twin->width, 2 * picture->width);
  ASSERT_EQ(twin->height, 2 * picture->height);
  ASSERT_EQ(twin->hasAlpha, picture->hasAlpha) << "the twin's channels differ from the picture's";

  // The generator paints both from the same shapes, sampled 4 x 4 per pixel
  // of each; their edges therefore agree to within a quarter of a 1x pixel
  // (measured: 0.02 to 0.21 of the one-pixel figure below). The same twin
  // put half a 1x pixel out of place measures 0.43 to 0.67, and another
  // picture far more, so a third separates a faithful twin from those.
  const Plane one = Premultiplied(*picture);
  const double reduced = MeanDifference(one, HalveWithBox(Premultiplied(*twin)));
  const double onePixelOff = MeanDifference(one, one, 1, 1);
  EXPECT_LT(reduced, onePixelOff / 3)
      << "menu/2x/" << GetParam() << " box-filtered to 1x differs from menu/" << GetParam()
      << " by " << reduced << " on average; the picture moved one pixel differs by "
      << onePixelOff;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem().string();
  name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }),
             name.end());
  return name;
}

INSTANTIATE_TEST_SUITE_P(MenuPictures, TwinTest, testing::ValuesIn(PicturesTheMenuLoads()), TestName);

}  // namespace
