// Starting a game, the share address and the help pages: the menu's actions
// that reach outside it. None of them learns whether it worked.
#include <string>
#include <string_view>

#include "launcher/menu.h"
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

// The web page's address inside the message: ":" is "%3A", "/" is "%2F", and
// anything else outside the unreserved characters is encoded too, so a build
// setting can never add a parameter or cut the message short.
std::string EncodeForMessage(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

void DrawWaitingBox() {
  platform::SetColor(32, 96, 32);
  DrawCentredRect(400, 280, 300, 150);
  platform::SetColor(16, 64, 16);
  DrawCentredRect(400, 280, 284, 134);
  platform::SetColor(255, 255, 255);
  platform::SetFont(font24);
  DrawCentredText("Please Wait...", 400, 280);
}

}  // namespace

// The drawing target still holds the last menu screen, so presenting once
// more shows it again and the waiting box is drawn over it.
void LaunchGame(const GameButtonRef& game) {
  platform::PaceAndPresent();
  DrawWaitingBox();
  platform::PaceAndPresent();
  platform::SleepMs(kLaunchWaitMs);
  platform::ChangeDirectory("games/" + game->dir);
  platform::StartProcess("\"" + game->exe + "\"");
}

std::string ShareAddress() {
  return std::string("http://") + POCKET_SHARE_HOST +
         "/?status=Playing%20Festival%20of%20Pocket%20Pastimes%20" +
         EncodeForMessage(POCKET_WEB_PAGE) + "%20%23indiegames";
}

void OpenShareAddress() { platform::OpenAddress(ShareAddress()); }

void OpenHelpPage(const GameButton& game) {
  platform::OpenAddress("games/" + game.dir + "/about.html");
}
