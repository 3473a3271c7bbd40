// The menu's record type and the globals that its parts share: the catalogue,
// the selection and hover state, and the art and fonts loaded at start-up.
// Everything here lives from start-up until the program ends.
//
// Kept on purpose, though each looks like a fault:
// - The launch button is tested for a click 12 pixels below where it is
//   drawn (centred on 240, 520 against its picture at 240, 508), while its
//   hover tint follows the picture (input.cpp, screen.cpp).
// - The share button is tested 8 pixels left of where it is drawn, with the
//   full-size button picture although it is drawn at three quarters
//   (screen.cpp).
// - Every hit test stretches the button 1.2 times taller from its top edge,
//   so it reaches below the picture; the list buttons are drawn only 1.14
//   times taller (centred.cpp, screen.cpp).
// - A click on a list or share button acts on what the last drawn screen
//   found under the pointer, not where the pointer is at the click (only the
//   launch button is tested at click time). A press that comes with the
//   pointer somewhere the last frame did not draw it waits one frame for it.
// - A click on nothing while a game is chosen clears the choice; a launch or
//   share that succeeded ends the menu.
// - The blurbs keep their doubled spaces around the capitalised phrases, and
//   Harbour Pilot's first line its trailing space (catalogue.tsv).
// - Positions are floored for drawing and truncated for the hit test, so a
//   picture and its test area can lie a pixel apart (centred.cpp).
// - Only button pixels with alpha 128 or more react to the pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/picture.h"
#include "platform/program.h"

using platform::Font;
using platform::Picture;

// One game of the catalogue. Records are shared by reference counting and
// never change after the catalogue has been read.
struct GameButton {
  std::string label;    // title on its list button and as the panel heading
  std::string dir;      // folder under "games/"; names its preview and help page
  std::string exe;      // executable file name inside the folder
  std::int32_t num = 0; // position in the catalogue: the button's row
  Picture preview;      // none when the preview could not be loaded
  std::string blurb1;   // description lines; either may be empty
  std::string blurb2;
  std::int32_t resX = 0;  // the game's own resolution; carried, not used
  std::int32_t resY = 0;

  static std::shared_ptr<GameButton> New();
};

using GameButtonRef = std::shared_ptr<GameButton>;

extern std::vector<GameButtonRef> gameList;
extern GameButtonRef selectedGame;  // none while idle
extern GameButtonRef hoveredGame;   // the last list button under the pointer in the last screen
extern int shareHover;              // the share button was under the pointer in the last idle screen

// Keyboard and pad focus. The focus ring shows from the first key or pad
// press until the mouse moves or clicks, and the focus starts afresh from the
// selection after that.
extern GameButtonRef focusedGame;  // the list button with the focus (kept while share has it)
extern int shareFocus;             // the share button has the focus
extern int focusShown;             // the ring shows

extern Picture imgSplash, imgButton, imgButtonPlay, imgTitle, imgArrow, imgBlurb, imgMousePixel;
// The focus rings around a list button and around the share button; either
// may be none (art from before they existed), and a plain outline stands in.
extern Picture imgFocus, imgFocusShare;
extern Font font14, font18, font24;

// The window's title.
extern const char* const kProgramTitle;

// A menu picture by its name below menu/ ("button.png", "previews/viking.png"):
// its file there, and its twin of twice the size for big screens under the
// same name in menu/2x/.
platform::PictureFiles MenuPictureFiles(const std::string& name);

// Clears every global back to its state before start-up (tests use it).
void ResetMenuGlobals();
// Back to no game chosen, from a click on nothing or Backspace: the list
// button under the pointer goes too, so that no stale hover chooses again.
void ClearChoice();

// Catalogue (catalogue.cpp).
void LoadGameCatalogue();

// Start-up (startup.cpp) is the program's ProgramMain (platform/program.h):
// the window, the art and fonts, the catalogue, then the frame loop; a menu
// picture that cannot be loaded ends the program.

// The frame loop (loop.cpp): returns when Esc is held or the window is asked
// to close.
void RunMenu();
// The drawing half of one pass: the whole screen, the pointer pixel, pacing
// and presenting.
void ShowMenuFrame();

// Centred drawing and the pointer hit test (centred.cpp).
void DrawCentredText(const std::string& text, float x, float y);
void DrawCentredImage(const Picture& image, float x, float y, int frame);
void DrawCentredRect(float x, float y, float w, float h);
int IsMouseOver(const Picture& image, float x, float y, int centred);

// The screen (screen.cpp).
void DrawMenuScreen();
void DrawGameList(float x, float y);
void DrawFocusRing();

// Input (input.cpp).
void MenuInputStep();

// Keys and pads (focus.cpp): the step that moves the focus and acts on it,
// run by the input step after the mouse; and the ring's end when the mouse
// is used.
void MenuKeysStep();
void HideFocus();

// Launch and outside links (launch.cpp). Launching and sharing return
// whether the game started or the address was handed over; a failure has
// been reported in a box by then.
bool LaunchGame(const GameButtonRef& game);
std::string ShareAddress();
bool OpenShareAddress();
// The menu's two ways out, from a click or a key alike: launching the chosen
// game or sharing, then ending the program when it succeeded. After a
// failure the menu carries on as it was.
enum class MenuExit { kLaunch, kShare };
void LeaveBy(MenuExit exit);
void OpenHelpPage(const GameButton& game);
