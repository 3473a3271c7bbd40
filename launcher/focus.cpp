// The keyboard and the gamepads: a focus that walks the list and the share
// button, selects what it lands on, and acts on it. Keys and pad controls do
// the same things (A is Return, B Backspace, Y H); the mouse ends the ring.
#include <algorithm>
#include <cstddef>

#include "menu.h"
#include "platform/input.h"

namespace {

// Every count of one pass, each queried once, so each covers one frame.
struct MenuKeys {
  int down = 0;         // presses: one past either end wraps round
  int up = 0;
  int downRepeats = 0;  // a held key or direction: stops at the ends
  int upRepeats = 0;
  int first = 0;
  int last = 0;
  int left = 0;
  int right = 0;
  int confirm = 0;
  int clear = 0;
  int padHelp = 0;
  int padOther = 0;     // shows the ring and does nothing else

  bool Any() const {
    return down + up + downRepeats + upRepeats + first + last + left + right + confirm + clear +
               padHelp + padOther >
           0;
  }
};

int Hits(int key, int padControl) { return platform::KeyHits(key) + platform::KeyHits(padControl); }
int Repeats(int key, int padControl) {
  return platform::KeyRepeats(key) + platform::KeyRepeats(padControl);
}

MenuKeys ReadMenuKeys() {
  MenuKeys keys;
  keys.down = Hits(platform::kKeyDown, platform::kPadDown);
  keys.up = Hits(platform::kKeyUp, platform::kPadUp);
  keys.downRepeats = Repeats(platform::kKeyDown, platform::kPadDown);
  keys.upRepeats = Repeats(platform::kKeyUp, platform::kPadUp);
  keys.first = platform::KeyHits(platform::kKeyHome);
  keys.last = platform::KeyHits(platform::kKeyEnd);
  keys.left = Hits(platform::kKeyLeft, platform::kPadLeft);
  keys.right = Hits(platform::kKeyRight, platform::kPadRight);
  keys.confirm = platform::KeyHits(platform::kKeyReturn) +
                 platform::KeyHits(platform::kKeyKeypadEnter) +
                 Hits(platform::kKeySpace, platform::kPadA);
  keys.clear = Hits(platform::kKeyBackspace, platform::kPadB);
  keys.padHelp = platform::KeyHits(platform::kPadY);
  keys.padOther = platform::KeyHits(platform::kPadBack);
  return keys;
}

int ListIndexOf(const GameButtonRef& game) {
  const auto found = std::find(gameList.begin(), gameList.end(), game);
  return found == gameList.end() ? -1 : static_cast<int>(found - gameList.begin());
}

// A click can select a game only from an idle screen whose pointer was on a
// list button, so the share button's hover was 0 then. A key selects
// wherever the pointer rests: the idle screen's hover must not outlive it,
// or the next click would share however the screen has changed since.
void SelectByKeys(const GameButtonRef& game) {
  selectedGame = game;
  shareHover = 0;
}

// Moving the focus onto a list button selects its game, as a click on it would.
void FocusListButton(int index) {
  shareFocus = 0;
  focusedGame = gameList[static_cast<std::size_t>(index)];
  SelectByKeys(focusedGame);
}

// One step down (+1) or up (-1). From nowhere the focus lands on the first
// button going down and on the last going up; from the share button it goes
// back to the list button it left.
void MoveFocus(int step, bool wrap) {
  const int count = static_cast<int>(gameList.size());
  if (count == 0) return;
  const int from = ListIndexOf(focusedGame);
  int to = 0;
  if (from < 0) {
    to = step > 0 ? 0 : count - 1;
  } else if (shareFocus) {
    to = from;
  } else if (wrap) {
    to = ((from + step) % count + count) % count;
  } else {
    to = std::clamp(from + step, 0, count - 1);
  }
  FocusListButton(to);
}

void MoveFocusTimes(int times, int step, bool wrap) {
  for (int i = 0; i < times; ++i) MoveFocus(step, wrap);
}

// The share button is there, and reachable, only while no game is selected.
void MoveSideways(const MenuKeys& keys) {
  if (keys.left > 0 && !selectedGame) shareFocus = 1;
  if (keys.right > 0 && shareFocus) MoveFocus(1, false);
}

void Confirm() {
  if (selectedGame) {
    LeaveBy(MenuExit::kLaunch);
    return;
  }
  if (shareFocus) {
    LeaveBy(MenuExit::kShare);
    return;
  }
  if (focusedGame) SelectByKeys(focusedGame);
}

void Navigate(const MenuKeys& keys) {
  if (keys.clear > 0) ClearChoice();
  if (!gameList.empty()) {
    if (keys.first > 0) FocusListButton(0);
    if (keys.last > 0) FocusListButton(static_cast<int>(gameList.size()) - 1);
  }
  MoveFocusTimes(keys.down, 1, true);
  MoveFocusTimes(keys.up, -1, true);
  MoveFocusTimes(keys.downRepeats, 1, false);
  MoveFocusTimes(keys.upRepeats, -1, false);
  MoveSideways(keys);
}

}  // namespace

void HideFocus() {
  focusShown = 0;
  focusedGame.reset();
  shareFocus = 0;
}

void MenuKeysStep() {
  const MenuKeys keys = ReadMenuKeys();
  if (!keys.Any()) return;
  // The first key after the mouse starts from the selection.
  if (!focusShown) focusedGame = selectedGame;
  focusShown = 1;
  Navigate(keys);
  // A first press that moves the focus nowhere (Return, Space, Right, the
  // pad's A or Back with no game chosen) would show no ring at all: it puts
  // the ring on the first game, chooses nothing, and does nothing else.
  if (!focusedGame && !shareFocus) {
    if (!gameList.empty()) focusedGame = gameList.front();
    return;
  }
  if (keys.confirm > 0) Confirm();
  if (keys.padHelp == 1 && selectedGame) OpenHelpPage(*selectedGame);
}
