// The menu's shared globals.
#include "menu.h"

// Drawing sets hoveredGame and shareHover, and the next pass's input step reads them to change the
// selection and focus.
std::vector<GameButtonRef> gameList;
GameButtonRef selectedGame;
GameButtonRef hoveredGame;
int shareHover = 0;
GameButtonRef focusedGame;
int shareFocus = 0;
int focusShown = 0;

Picture imgSplash, imgButton, imgButtonPlay, imgTitle, imgArrow, imgBlurb, imgMousePixel;
Picture imgFocus, imgFocusShare;
Font font14, font18, font24;

const char* const kProgramTitle = "Festival of Pocket Pastimes!";

platform::PictureFiles MenuPictureFiles(const std::string& name) {
  return {"menu/" + name, "menu/2x/" + name};
}

std::shared_ptr<GameButton> GameButton::New() { return std::make_shared<GameButton>(); }

void ResetMenuGlobals() {
  // Clearing the list alone frees no record that a reference below still shares.
  gameList.clear();
  selectedGame.reset();
  hoveredGame.reset();
  shareHover = 0;
  focusedGame.reset();
  shareFocus = 0;
  focusShown = 0;
  // Pointers make the reset reach the globals themselves; a new picture must be added here by
  // hand.
  for (Picture* picture : {&imgSplash, &imgButton, &imgButtonPlay, &imgTitle, &imgArrow, &imgBlurb,
                           &imgMousePixel, &imgFocus, &imgFocusShare}) {
    picture->reset();
  }
  font14.reset();
  font18.reset();
  font24.reset();
}

// focusedGame stays, so Return after Backspace can choose the same game again.
void ClearChoice() {
  selectedGame.reset();
  hoveredGame.reset();
}
