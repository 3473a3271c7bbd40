// Start-up: the window, the art and fonts, the catalogue, then the frame loop.
#include <string>

#include "menu.h"
#include "platform/draw.h"
#include "platform/picture.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr std::uint32_t kPointerColour = 0xFF000099;  // opaque dark blue, ARGB
const char* const kFontFile = "menu/trebucbd.ttf";

// Every menu picture but the previews is drawn without a test for none, so
// one that cannot be loaded stops the program here, named.
Picture LoadMenuPicture(const std::string& path) {
  Picture picture = platform::LoadPicture(path, platform::kAutoPictureFlags);
  if (!picture) platform::FailStartup("the picture " + path + " is missing or damaged");
  return picture;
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
  platform::OpenWindow(kScreenWidth, kScreenHeight, 0, 60, 0);
  platform::SetBlend(platform::kBlendAlpha);
  imgSplash = LoadMenuPicture("menu/splash1.png");
  imgButton = LoadMenuPicture("menu/button.png");
  imgButtonPlay = LoadMenuPicture("menu/button_play.png");
  imgTitle = LoadMenuPicture("menu/title.png");
  imgArrow = LoadMenuPicture("menu/arrow.png");
  imgMousePixel = MakePointerPixel();
  font18 = platform::LoadFont(kFontFile, 18);
  font24 = platform::LoadFont(kFontFile, 24);
  font14 = platform::LoadFont(kFontFile, 14);
  imgBlurb = LoadMenuPicture("menu/previews/blurb.png");
  // Optional: art made before the focus rings existed still starts.
  imgFocus = platform::LoadPicture("menu/focus.png", platform::kAutoPictureFlags);
  imgFocusShare = platform::LoadPicture("menu/focus_share.png", platform::kAutoPictureFlags);
  gameList.clear();
  LoadGameCatalogue();
  RunMenu();
}
