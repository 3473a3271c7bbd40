// The input step at the top of every pass: clicks and the H key become the
// menu's actions. List and share buttons are decided by what the last drawn
// screen found under the pointer; only the launch button is tested here.
// Keys and pads follow (focus.cpp); the mouse, once used, ends their ring.
#include "menu.h"
#include "platform/input.h"

namespace {

// Drawn centred on (240, 508) but tested 12 pixels lower, at click time.
constexpr float kLaunchTestX = 240;
constexpr float kLaunchTestY = 520;

void HandleClick() {
  if (shareHover == 1) {
    LeaveBy(MenuExit::kShare);
    return;
  }
  if (!hoveredGame) {
    if (selectedGame && IsMouseOver(imgButton, kLaunchTestX, kLaunchTestY, 1) == 1) {
      LeaveBy(MenuExit::kLaunch);
      return;  // the game could not start: it stays selected
    }
    ClearChoice();
    return;
  }
  selectedGame = hoveredGame;
}

}  // namespace

// A count of 0, or of 2 or more within one frame, does nothing.
void MenuInputStep() {
  const int clicks = platform::MouseHits(platform::kMouseLeft);
  const int otherClicks =
      platform::MouseHits(platform::kMouseRight) + platform::MouseHits(platform::kMouseMiddle);
  if (clicks + otherClicks > 0 || platform::MouseMoves() > 0) HideFocus();
  if (clicks == 1) HandleClick();
  if (platform::KeyHits(platform::kKeyH) == 1 && selectedGame) OpenHelpPage(*selectedGame);
  MenuKeysStep();
}
