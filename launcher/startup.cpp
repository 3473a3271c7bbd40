// Start-up: the window (the art decoding and the fonts rendering meanwhile
// on workers), the art and fonts, the catalogue, then the frame loop.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "menu.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/picture.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr std::uint32_t kPointerColour = 0xFF000099;  // opaque dark blue, ARGB
const char* const kFontFile = "menu/trebucbd.ttf";
constexpr int kButtonFontSize = 18;
constexpr int kHeadingFontSize = 24;
constexpr int kTextFontSize = 14;
// Names below menu/ (MenuPictureFiles).
const char* const kSplashFile = "splash1.png";
const char* const kButtonFile = "button.png";
const char* const kButtonPlayFile = "button_play.png";
const char* const kTitleFile = "title.png";
const char* const kArrowFile = "arrow.png";
const char* const kBlurbFile = "previews/blurb.png";
const char* const kFocusFile = "focus.png";
const char* const kFocusShareFile = "focus_share.png";
// The picture the desktop entry's icons are drawn from, so the task bar shows
// the same icon as the application menu.
const char* const kIconFile = "menu/icon.png";

// Every menu picture but the previews is drawn without a test for none, so
// one that cannot be loaded stops the program here, named.
Picture LoadMenuPicture(const std::string& name) {
  const platform::PictureFiles files = MenuPictureFiles(name);
  std::string why;
  Picture picture = platform::LoadPicture(files, platform::kAutoPictureFlags, &why);
  if (!picture) platform::FailStartup("the picture " + files.path + " " + why);
  return picture;
}

// Every picture the start-up loads, in the order it loads them. None needs
// the window, so they are decoded on a worker while the window and its
// renderer are made; the loads below take them in their usual order.
std::vector<std::string> StartupPictureFiles() {
  std::vector<std::string> files;
  for (const char* name : {kSplashFile, kButtonFile, kButtonPlayFile, kTitleFile, kArrowFile,
                           kBlurbFile, kFocusFile, kFocusShareFile}) {
    files.push_back(MenuPictureFiles(name).path);
  }
  for (std::string& preview : CataloguePreviewFiles(BuiltInCatalogue())) {
    files.push_back(std::move(preview));
  }
  return files;
}

// The fonts the start-up loads, in the order it loads them: rendered on a
// worker while the window is made, as the pictures are decoded.
std::vector<platform::FontRequest> StartupFonts() {
  return {{kFontFile, kButtonFontSize}, {kFontFile, kHeadingFontSize}, {kFontFile, kTextFontSize}};
}

// A font that cannot be used is harmless: the built-in font draws instead.
// One that is there but broken is named on standard error, once however many
// sizes are asked of it; a missing one, as a missing preview, is not.
void LoadMenuFonts() {
  std::vector<std::string> said;
  const auto load = [&](int pixelSize) {
    std::string why;
    platform::Font font = platform::LoadFont(kFontFile, pixelSize, &why);
    if (!font && why != "is missing" && std::find(said.begin(), said.end(), why) == said.end()) {
      platform::Warn(std::string("the font ") + kFontFile + " " + why +
                     ", the built-in font used instead");
      said.push_back(why);
    }
    return font;
  };
  font18 = load(kButtonFontSize);
  font24 = load(kHeadingFontSize);
  font14 = load(kTextFontSize);
}

Picture MakePointerPixel() {
  Picture pixel = platform::CreatePicture(1, 1, 1, platform::kAutoPictureFlags | platform::kDynamic);
  platform::LockPicture(pixel, 0);
  platform::WritePixel(pixel, 0, 0, kPointerColour);
  platform::UnlockPicture(pixel, 0);
  return pixel;
}

}  // namespace

void ProgramMain() {
  platform::SetAppTitle(kProgramTitle);
  platform::SetAppIcon(kIconFile);
  platform::PrefetchPictures(StartupPictureFiles());
  platform::PrefetchFonts(StartupFonts());
  platform::OpenWindow(kScreenWidth, kScreenHeight, 0, 60, 0);
  platform::SetBlend(platform::kBlendAlpha);
  imgSplash = LoadMenuPicture(kSplashFile);
  imgButton = LoadMenuPicture(kButtonFile);
  imgButtonPlay = LoadMenuPicture(kButtonPlayFile);
  imgTitle = LoadMenuPicture(kTitleFile);
  imgArrow = LoadMenuPicture(kArrowFile);
  imgMousePixel = MakePointerPixel();
  LoadMenuFonts();
  imgBlurb = LoadMenuPicture(kBlurbFile);
  // Optional: art made before the focus rings existed still starts.
  imgFocus = platform::LoadPicture(MenuPictureFiles(kFocusFile), platform::kAutoPictureFlags);
  imgFocusShare = platform::LoadPicture(MenuPictureFiles(kFocusShareFile), platform::kAutoPictureFlags);
  gameList.clear();
  LoadGameCatalogue();
  RunMenu();
}
