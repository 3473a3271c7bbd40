// What the end-to-end tests know of the menu: its catalogue, the pointer
// pixel and where things lie on its 800 x 600 screen, shared by every test
// file that drives the real program.
#pragma once

#include "tests/e2e/harness.h"

namespace e2e {

constexpr Rgb kPointerPixel{0, 0, 153};
// How far a channel may lie from the colour worked out here: a GPU rounds
// each blend to nearest, within 2 of it; the software path (what a server
// without direct rendering, as Xvfb, gets) rounds each blend down, and the
// panel's four layers of shadow lose up to 4. back_ends_test.cpp holds each
// back end to its own bound against the OpenGL one.
constexpr int kTolerance = 4;

// Background only: clear of the panel, the list, every ring and every test
// area.
constexpr int kNeutralX = 300;
constexpr int kNeutralY = 560;

// List buttons are centred on x = 590, one row every 50 pixels from y = 68;
// each reacts over x 490..689 and rows (y - 20)..(y + 27). The body point
// lies above the label, clear of the rounded corners.
constexpr int kListX = 590;
constexpr int kListTop = 68;
constexpr int kListSpacing = 50;
constexpr int kListLeft = 490;
constexpr int kListRight = 689;
constexpr int kListAbove = 20;
constexpr int kListBelow = 27;
constexpr int kListBodyDx = -70;
constexpr int kListBodyDy = -16;

inline int ListY(int index) { return kListTop + kListSpacing * index; }

// The panel's pictures (blurb or preview) are centred on (240, 228); this
// point of them, above the idle picture's lettering, tells them apart
// whatever font the lettering is drawn in.
constexpr int kPanelX = 240;
constexpr int kPanelY = 228;
constexpr int kProbeX = 240;
constexpr int kProbeY = 200;

// The launch button is centred on x = 240, as the panel is. It is drawn over
// rows 488..527, but a click launches only on rows 500..547: this row lies
// below the drawn button, in its click area.
constexpr int kLaunchX = 240;
constexpr int kLaunchClickY = 540;

// The share button is drawn at 75 % over x 165..314, y 453..482 and reacts
// over x 132..331, y 448..495: the first point lies inside both, the body
// point left of its text.
constexpr int kShareX = 240;
constexpr int kShareY = 470;
constexpr int kShareBodyX = 175;
constexpr int kShareBodyY = 468;

// Where nothing is drawn over the background in the idle screen: right of
// the list, between the panel and the list, below everything, above the title.
struct Area {
  int left, top, right, bottom;  // inclusive, logical
};
inline constexpr Area kBareBackground[] = {
    {700, 0, 799, 599}, {395, 145, 485, 560}, {0, 565, 799, 599}, {0, 0, 485, 35}};

// The waiting box's inside.
constexpr Rgb kBoxInside{16, 64, 16};
constexpr int kBoxInsideX = 400;
constexpr int kBoxInsideY = 220;

// What the share button opens, with the build's default settings.
constexpr const char* kShareAddress =
    "https://twitter.com/intent/tweet?text=Playing%20Festival%20of%20Pocket%20Pastimes%20"
    "http%3A%2F%2Fwww.pocketpastimes.example%2F%20%23indiegames";

struct CatalogueGame {
  const char* dir;
  const char* exe;
};

// The catalogue's folders and executables, in list order, as the build read
// them from launcher/catalogue.tsv.
constexpr CatalogueGame kGames[] = {
#include "catalogue_games.inc"
};

}  // namespace e2e
