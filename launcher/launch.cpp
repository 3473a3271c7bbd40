// Starting a game, the share address and the help pages: the menu's actions
// that reach outside it. One that fails says why in a box, and the menu
// stays as it was.
#include <string>

#include "menu.h"
#include "platform/address.h"
#include "platform/draw.h"
#include "platform/system.h"
#include "platform/window.h"

#ifndef POCKET_SHARE_HOST
#define POCKET_SHARE_HOST "twitter.com"
#endif
#ifndef POCKET_WEB_PAGE
#define POCKET_WEB_PAGE "http://www.pocketpastimes.example/"
#endif

namespace {

constexpr int kLaunchWaitMs = 800;

// The waiting box: a dark green box inside an 8-pixel lighter border, centred
// on the screen a little above its middle.
constexpr float kWaitBoxCentreX = 400;
constexpr float kWaitBoxCentreY = 280;
constexpr float kWaitBoxWidth = 300;
constexpr float kWaitBoxHeight = 150;
constexpr float kWaitBoxBorder = 8;
constexpr platform::Colour kWaitBoxBorderGreen{32, 96, 32};
constexpr platform::Colour kWaitBoxGreen{16, 64, 16};
constexpr platform::Colour kWaitTextWhite{255, 255, 255};

void DrawWaitingBox() {
  platform::SetColor(kWaitBoxBorderGreen);
  DrawCentredRect(kWaitBoxCentreX, kWaitBoxCentreY, kWaitBoxWidth, kWaitBoxHeight);
  platform::SetColor(kWaitBoxGreen);
  DrawCentredRect(kWaitBoxCentreX, kWaitBoxCentreY, kWaitBoxWidth - 2 * kWaitBoxBorder,
                  kWaitBoxHeight - 2 * kWaitBoxBorder);
  platform::SetColor(kWaitTextWhite);
  platform::SetFont(font24);
  DrawCentredText("Please Wait...", kWaitBoxCentreX, kWaitBoxCentreY);
}

}  // namespace

// The drawing target still holds the last menu screen, so presenting once
// more shows it again and the waiting box is drawn over it. A game that
// cannot start is named with the reason, over the menu screen drawn again
// without the waiting box, and the menu carries on from there.
bool LaunchGame(const GameButtonRef& game) {
  platform::PaceAndPresent();
  DrawWaitingBox();
  platform::PaceAndPresent();
  platform::SleepMs(kLaunchWaitMs);
  const std::string fault = platform::StartProcessIn("games/" + game->dir, "\"" + game->exe + "\"");
  if (fault.empty()) return true;
  ShowMenuFrame();
  platform::ReportFailure(game->label + " could not start: " + fault);
  return false;
}

void LeaveBy(MenuExit exit) {
  const bool handedOver = exit == MenuExit::kLaunch ? LaunchGame(selectedGame) : OpenShareAddress();
  if (handedOver) platform::EndProgram();
}

std::string ShareAddress() {
  // The site's share endpoint takes the message as "text"; its old
  // "/?status=" is ignored and opens a page with nothing to share.
  return std::string("https://") + POCKET_SHARE_HOST +
         "/intent/tweet?text=Playing%20Festival%20of%20Pocket%20Pastimes%20" +
         // ":" becomes "%3A" and "/" "%2F"; every other reserved byte is
         // encoded too, so a build setting cannot add a parameter or cut
         // the message short.
         platform::PercentEncode(POCKET_WEB_PAGE, false) + "%20%23indiegames";
}

bool OpenShareAddress() {
  const std::string fault = platform::OpenAddress(ShareAddress());
  if (fault.empty()) return true;
  platform::ReportFailure("The share page could not be opened: " + fault);
  return false;
}

void OpenHelpPage(const GameButton& game) {
  const std::string page = "games/" + game.dir + "/about.html";
  const std::string fault = platform::OpenAddress(page);
  if (!fault.empty())
    platform::ReportFailure("The help page of " + game.label + " could not be opened: " + fault);
}
