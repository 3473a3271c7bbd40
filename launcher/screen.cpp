// The menu screen, drawn whole every frame. Drawing also finds what is under
// the pointer (hoveredGame, shareHover) for the next pass's input step.
#include <cmath>

#include "menu.h"
#include "platform/draw.h"

namespace {

using platform::Colour;

// The panel's centre line is the left column's: the title above the panel
// and everything on and below it are centred on it too.
constexpr float kPanelCentreX = 240;
constexpr float kTitleY = 88;
constexpr float kPanelCentreY = 228;
constexpr float kPanelWidth = 296;
constexpr float kPanelHeight = 176;
constexpr int kShadowLayers = 4;
constexpr float kShadowAlpha = 0.15f;

// Headings stand over a copy of themselves two pixels down and to the left.
constexpr float kHeadingShadowDx = -2;
constexpr float kHeadingShadowDy = 2;

// The idle panel: its heading sits 8 pixels left of the column, with the
// arrow after it; the share button and the small print below.
constexpr float kIdleHeadingX = kPanelCentreX - 8;
constexpr float kIdleHeadingY = 382;
constexpr float kArrowX = 322;
constexpr float kArrowY = 374;
constexpr float kShareButtonY = 468;
constexpr float kShareButtonScale = 0.75f;
constexpr float kShareTextY = kShareButtonY - 1;
// The share button reacts 8 pixels left of where it is drawn.
constexpr float kShareTestX = kPanelCentreX - 8;
constexpr float kSmallPrintY = 508;

// The selected panel: the game's title, its two blurb lines, the help hint
// and the launch button.
constexpr float kSelectedHeadingY = 348;
constexpr float kBlurbLine1Y = 388;
constexpr float kBlurbLine2Y = 408;
constexpr float kHelpHintY = 448;
constexpr float kLaunchButtonY = 508;
// The launch caption's light copy sits one pixel down and to the left.
constexpr float kLaunchCaptionShadowDx = -1;
constexpr float kLaunchCaptionShadowDy = 1;

// The list of games on the right, one button per row.
constexpr float kListX = 590;
constexpr float kListY = 68;
constexpr float kListRowSpacing = 50;
constexpr float kListButtonScaleY = 1.14f;

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kPanelShadow{0, 0, 0};
constexpr Colour kPanelGreen{45, 119, 61};
constexpr Colour kHeadingShadowGreen{40, 90, 50};
constexpr Colour kQuietTextGreen{35, 100, 40};  // the small print and the help hint
constexpr Colour kHoverTint{216, 216, 216};      // a list or share button under the pointer
constexpr Colour kLaunchButtonTint{225, 225, 30};
constexpr Colour kLaunchButtonHoverTint{240, 240, 96};
constexpr Colour kLaunchCaptionLight{240, 240, 90};
constexpr Colour kLaunchCaption{80, 80, 24};
// The focus ring's stand-in, where its picture is missing: a plain outline
// in lantern gold this far outside the button.
constexpr Colour kFallbackRingGold{255, 208, 92};
constexpr float kFallbackRingGap = 3;
constexpr float kFallbackRingWidth = 3;

const char* const kSmallPrint = "\xC2\xA9 2026 Pocket Pastimes";

void DrawPanel() {
  platform::SetAlpha(kShadowAlpha);
  platform::SetColor(kPanelShadow);
  for (int i = 1; i <= kShadowLayers; ++i) {
    DrawCentredRect(kPanelCentreX - static_cast<float>(i), kPanelCentreY + static_cast<float>(i),
                    kPanelWidth, kPanelHeight);
  }
  platform::SetAlpha(1);
  platform::SetColor(kPanelGreen);
  DrawCentredRect(kPanelCentreX, kPanelCentreY, kPanelWidth, kPanelHeight);
  platform::SetColor(kWhite);
}

// A heading over its dark-green shadow copy.
void DrawShadowedHeading(const std::string& text, float x, float y) {
  platform::SetFont(font24);
  platform::SetColor(kHeadingShadowGreen);
  DrawCentredText(text, x + kHeadingShadowDx, y + kHeadingShadowDy);
  platform::SetColor(kWhite);
  DrawCentredText(text, x, y);
}

void DrawIdlePanel() {
  DrawCentredImage(imgBlurb, kPanelCentreX, kPanelCentreY, 0);
  DrawShadowedHeading("Select a Game", kIdleHeadingX, kIdleHeadingY);
  platform::DrawPicture(imgArrow, kArrowX, kArrowY, 0);
  if (IsMouseOver(imgButton, kShareTestX, kShareButtonY, 1) == 1) {
    platform::SetColor(kHoverTint);
    shareHover = 1;
  } else {
    shareHover = 0;
  }
  platform::SetScale(kShareButtonScale, kShareButtonScale);
  DrawCentredImage(imgButton, kPanelCentreX, kShareButtonY, 0);
  platform::SetScale(1, 1);
  platform::SetFont(font14);
  platform::SetColor(kWhite);
  DrawCentredText("Share on Twitter", kPanelCentreX, kShareTextY);
  platform::SetFont(font14);
  platform::SetColor(kQuietTextGreen);
  DrawCentredText(kSmallPrint, kPanelCentreX, kSmallPrintY);
  platform::SetColor(kWhite);
}

void DrawSelectedPanel(const GameButton& game) {
  if (game.preview) DrawCentredImage(game.preview, kPanelCentreX, kPanelCentreY, 0);
  DrawShadowedHeading(game.label, kPanelCentreX, kSelectedHeadingY);
  platform::SetFont(font14);
  DrawCentredText(game.blurb1, kPanelCentreX, kBlurbLine1Y);
  DrawCentredText(game.blurb2, kPanelCentreX, kBlurbLine2Y);
  platform::SetColor(kQuietTextGreen);
  DrawCentredText("Press 'H' to view the Help file.", kPanelCentreX, kHelpHintY);
  platform::SetColor(kWhite);
  platform::SetFont(font18);
  platform::SetColor(kLaunchButtonTint);
  if (IsMouseOver(imgButton, kPanelCentreX, kLaunchButtonY, 1) == 1) {
    platform::SetColor(kLaunchButtonHoverTint);
  }
  DrawCentredImage(imgButtonPlay, kPanelCentreX, kLaunchButtonY, 0);
  platform::SetColor(kLaunchCaptionLight);
  DrawCentredText("Launch Game!", kPanelCentreX + kLaunchCaptionShadowDx,
                  kLaunchButtonY + kLaunchCaptionShadowDy);
  platform::SetColor(kLaunchCaption);
  DrawCentredText("Launch Game!", kPanelCentreX, kLaunchButtonY);
  platform::SetColor(kWhite);
}

// The row centre of a list button: whole pixels, as the list draws it.
float ListButtonY(float listY, const GameButton& game) {
  const float y = listY + static_cast<float>(game.num) * kListRowSpacing;
  return static_cast<float>(static_cast<int>(y));
}

// A frame of four bars around a w x h button drawn centred on (x, y), on the
// whole pixels the button covers.
void DrawFallbackRing(float x, float y, float w, float h) {
  constexpr float kOffset = kFallbackRingGap + kFallbackRingWidth;
  const float left = std::floor(x - w / 2) - kOffset;
  const float top = std::floor(y - h / 2) - kOffset;
  const float outerW = std::ceil(w) + 2 * kOffset;
  const float outerH = std::ceil(h) + 2 * kOffset;
  const float sideH = outerH - 2 * kFallbackRingWidth;
  platform::SetColor(kFallbackRingGold);
  platform::DrawRect(left, top, outerW, kFallbackRingWidth);
  platform::DrawRect(left, top + outerH - kFallbackRingWidth, outerW, kFallbackRingWidth);
  const float right = left + outerW - kFallbackRingWidth;
  platform::DrawRect(left, top + kFallbackRingWidth, kFallbackRingWidth, sideH);
  platform::DrawRect(right, top + kFallbackRingWidth, kFallbackRingWidth, sideH);
  platform::SetColor(kWhite);
}

// The ring picture is drawn unscaled, centred on the button; the size given
// is the button's on screen, for the stand-in.
void DrawRing(const Picture& ring, float x, float y, float w, float h) {
  if (ring) {
    DrawCentredImage(ring, x, y, 0);
  } else {
    DrawFallbackRing(x, y, w, h);
  }
}

}  // namespace

void DrawMenuScreen() {
  platform::DrawPicture(imgSplash, 0, 0, 0);
  DrawCentredImage(imgTitle, kPanelCentreX, kTitleY, 0);
  DrawPanel();
  if (selectedGame) {
    DrawSelectedPanel(*selectedGame);
  } else {
    DrawIdlePanel();
  }
  DrawGameList(kListX, kListY);
  DrawFocusRing();
}

// Every button under the pointer is tinted; the last of them in list order
// becomes hoveredGame.
void DrawGameList(float x, float y) {
  platform::SetFont(font18);
  hoveredGame.reset();
  for (const GameButtonRef& game : gameList) {
    const float bx = static_cast<float>(static_cast<int>(x));
    const float by = ListButtonY(y, *game);
    if (IsMouseOver(imgButton, bx, by, 1) == 1) {
      hoveredGame = game;
      platform::SetColor(kHoverTint);
    }
    platform::SetScale(1, kListButtonScaleY);
    DrawCentredImage(imgButton, bx, by, 0);
    platform::SetScale(1, 1);
    platform::SetColor(kWhite);
    DrawCentredText(game->label, bx, by);
  }
}

// After the list, so that it lies over the neighbouring buttons' edges, and
// before the pointer pixel. Nothing at all is drawn while the ring is off.
void DrawFocusRing() {
  if (!focusShown) return;
  const float buttonWidth = static_cast<float>(platform::PictureWidth(imgButton));
  const float buttonHeight = static_cast<float>(platform::PictureHeight(imgButton));
  if (shareFocus && !selectedGame) {
    DrawRing(imgFocusShare, kPanelCentreX, kShareButtonY, buttonWidth * kShareButtonScale,
             buttonHeight * kShareButtonScale);
  } else if (focusedGame) {
    DrawRing(imgFocus, kListX, ListButtonY(kListY, *focusedGame), buttonWidth,
             buttonHeight * kListButtonScaleY);
  }
}
