// The menu screen, drawn whole every frame. Drawing also finds what is under
// the pointer (hoveredGame, shareHover) for the next pass's input step.
#include "menu.h"
#include "platform/draw.h"

namespace {

constexpr float kPanelCentreX = 240;
constexpr float kPanelCentreY = 228;
constexpr float kPanelWidth = 296;
constexpr float kPanelHeight = 176;
constexpr int kShadowLayers = 4;
constexpr float kShadowAlpha = 0.15f;
constexpr float kListX = 590;
constexpr float kListY = 68;
constexpr float kListRowSpacing = 50;
constexpr float kListButtonScaleY = 1.14f;
constexpr float kShareButtonScale = 0.75f;
// The share button reacts 8 pixels left of where it is drawn.
constexpr float kShareTestX = 232;

const char* const kSmallPrint = "\xC2\xA9 2026 Pocket Pastimes";

void SetWhite() { platform::SetColor(255, 255, 255); }

void DrawPanel() {
  platform::SetAlpha(kShadowAlpha);
  platform::SetColor(0, 0, 0);
  for (int i = 1; i <= kShadowLayers; ++i) {
    DrawCentredRect(kPanelCentreX - static_cast<float>(i), kPanelCentreY + static_cast<float>(i),
                    kPanelWidth, kPanelHeight);
  }
  platform::SetAlpha(1);
  platform::SetColor(45, 119, 61);
  DrawCentredRect(kPanelCentreX, kPanelCentreY, kPanelWidth, kPanelHeight);
  SetWhite();
}

// A heading over its dark-green shadow copy.
void DrawShadowedHeading(const std::string& text, float shadowX, float shadowY, float x, float y) {
  platform::SetFont(font24);
  platform::SetColor(40, 90, 50);
  DrawCentredText(text, shadowX, shadowY);
  SetWhite();
  DrawCentredText(text, x, y);
}

void DrawIdlePanel() {
  DrawCentredImage(imgBlurb, kPanelCentreX, kPanelCentreY, 0);
  DrawShadowedHeading("Select a Game", 230, 384, 232, 382);
  platform::DrawPicture(imgArrow, 322, 374, 0);
  if (IsMouseOver(imgButton, kShareTestX, 468, 1) == 1) {
    platform::SetColor(216, 216, 216);
    shareHover = 1;
  } else {
    shareHover = 0;
  }
  platform::SetScale(kShareButtonScale, kShareButtonScale);
  DrawCentredImage(imgButton, 240, 468, 0);
  platform::SetScale(1, 1);
  platform::SetFont(font14);
  SetWhite();
  DrawCentredText("Share on Twitter", 240, 467);
  platform::SetFont(font14);
  platform::SetColor(35, 100, 40);
  DrawCentredText(kSmallPrint, 240, 508);
  SetWhite();
}

void DrawSelectedPanel(const GameButton& game) {
  if (game.preview) DrawCentredImage(game.preview, kPanelCentreX, kPanelCentreY, 0);
  DrawShadowedHeading(game.label, 238, 350, 240, 348);
  platform::SetFont(font14);
  DrawCentredText(game.blurb1, 240, 388);
  DrawCentredText(game.blurb2, 240, 408);
  platform::SetColor(35, 100, 40);
  DrawCentredText("Press 'H' to view the Help file.", 240, 448);
  SetWhite();
  platform::SetFont(font18);
  platform::SetColor(225, 225, 30);
  if (IsMouseOver(imgButton, 240, 508, 1) == 1) platform::SetColor(240, 240, 96);
  DrawCentredImage(imgButtonPlay, 240, 508, 0);
  platform::SetColor(240, 240, 90);
  DrawCentredText("Launch Game!", 239, 509);
  platform::SetColor(80, 80, 24);
  DrawCentredText("Launch Game!", 240, 508);
  SetWhite();
}

}  // namespace

void DrawMenuScreen() {
  platform::DrawPicture(imgSplash, 0, 0, 0);
  DrawCentredImage(imgTitle, 240, 88, 0);
  DrawPanel();
  if (selectedGame) {
    DrawSelectedPanel(*selectedGame);
  } else {
    DrawIdlePanel();
  }
  DrawGameList(kListX, kListY);
}

// Every button under the pointer is tinted; the last of them in list order
// becomes hoveredGame.
void DrawGameList(float x, float y) {
  platform::SetFont(font18);
  hoveredGame.reset();
  for (const GameButtonRef& game : gameList) {
    const float bx = static_cast<float>(static_cast<int>(x));
    const float by = static_cast<float>(static_cast<int>(y + static_cast<float>(game->num) * kListRowSpacing));
    if (IsMouseOver(imgButton, bx, by, 1) == 1) {
      hoveredGame = game;
      platform::SetColor(216, 216, 216);
    }
    platform::SetScale(1, kListButtonScaleY);
    DrawCentredImage(imgButton, bx, by, 0);
    platform::SetScale(1, 1);
    SetWhite();
    DrawCentredText(game->label, bx, by);
  }
}
