// The menu's screen at 1x and at a desktop scale, from the menu's own
// pictures; at 150 % resampled by the menu's own rule.
#include "menu_screen.h"

#include <png.h>

#include "rules/area_resample.h"

namespace bench {
namespace {

// A menu pixel's place in a window at a scale in quarters: the middle of
// the window pixels it covers.
Point AtScale(Point at, int quarters) {
  return {(2 * at.x + 1) * quarters / 8, (2 * at.y + 1) * quarters / 8};
}

// The background as the menu shows it at a scale: its twin of twice the size
// as it is at 2x, resampled by area (as the menu resamples it) at other
// scales.
RgbPicture BackgroundAtScale(const RgbPicture& twin, int quarters) {
  if (quarters == 8) return twin;
  platform::Image source{twin.width, twin.height, false, {}};
  source.rgba.reserve(twin.rgb.size() / 3 * 4);
  for (std::size_t i = 0; i < twin.rgb.size(); i += 3) {
    source.rgba.insert(source.rgba.end(), {twin.rgb[i], twin.rgb[i + 1], twin.rgb[i + 2], 255});
  }
  const platform::Image resampled = platform::AreaResample(source, kWindowWidth * quarters / 4,
                                                           kWindowHeight * quarters / 4);
  RgbPicture picture{resampled.width, resampled.height, {}};
  for (std::size_t i = 0; i < resampled.rgba.size(); i += 4) {
    const std::uint8_t* pixel = &resampled.rgba[i];
    picture.rgb.insert(picture.rgb.end(), {pixel[0], pixel[1], pixel[2]});
  }
  return picture;
}

// Whether any pixel of the twin near the twin's part of a menu pixel is pure
// black, which the menu masks out: the menu's pixel there is not the plain
// resampled one.
bool NearMaskedPixel(const RgbPicture& twin, Point at) {
  for (int y = 2 * at.y - 2; y <= 2 * at.y + 3; ++y) {
    for (int x = 2 * at.x - 2; x <= 2 * at.x + 3; ++x) {
      if (x < 0 || y < 0 || x >= twin.width || y >= twin.height) continue;
      const Rgb colour = twin.At(x, y);
      if (colour.r + colour.g + colour.b == 0) return true;
    }
  }
  return false;
}

// The first frame's points at a scale above 1x, in a window whose top-left
// corner is at `origin`.
std::vector<PixelCheck> ScaledBackgroundChecks(const RgbPicture& twin, int quarters, Point origin) {
  const RgbPicture shown = BackgroundAtScale(twin, quarters);
  std::vector<PixelCheck> checks;
  for (const Point& at : kBackgroundPoints) {
    const Point window = AtScale(at, quarters);
    const Rgb colour = shown.At(window.x, window.y);
    if (colour.r + colour.g + colour.b < 30 || NearMaskedPixel(twin, at)) continue;
    const Point root = Add(origin, window);
    checks.push_back({root.x, root.y, colour});
  }
  return checks;
}

}  // namespace

RgbPicture DecodePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  RgbPicture picture;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) return {};
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// Pure black in the background is masked out by the menu, so only coloured
// points say that the background is on the screen.
std::vector<PixelCheck> BackgroundChecks(const RgbPicture& splash, Point origin) {
  std::vector<PixelCheck> checks;
  for (const Point& at : kBackgroundPoints) {
    const Rgb colour = splash.At(at.x, at.y);
    if (colour.r + colour.g + colour.b < 30) continue;
    const Point root = Add(origin, at);
    checks.push_back({root.x, root.y, colour});
  }
  return checks;
}

bool MakeScaledScene(const fs::path& menu, const DesktopScale& scale, support::ScreenSize screen,
                     Scene& scene) {
  const Point origin{(screen.width - scale.width()) / 2, (screen.height - scale.height()) / 2};
  if (scale.quarters == 4) {
    scene.firstFrame = BackgroundChecks(DecodePng(menu / "splash1.png"), origin);
  } else {
    const RgbPicture twin = DecodePng(menu / "2x/splash1.png");
    if (twin.width != 2 * kWindowWidth || twin.height != 2 * kWindowHeight) return false;
    scene.firstFrame = ScaledBackgroundChecks(twin, scale.quarters, origin);
  }
  scene.rest = Add(origin, AtScale(kRest, scale.quarters));
  scene.sweepFrom = Add(origin, AtScale(kSweepFrom, scale.quarters));
  scene.sweepTo = Add(origin, AtScale(kSweepTo, scale.quarters));
  scene.title = kWindowTitle;
  scene.width = scale.width();
  scene.height = scale.height();
  return scene.firstFrame.size() >= 4;
}

}  // namespace bench
