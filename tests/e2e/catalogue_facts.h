// What the end-to-end tests know of the menu's catalogue and pointer pixel,
// shared by every test file that drives the real program.
#pragma once

#include "tests/e2e/harness.h"

namespace e2e {

constexpr Rgb kPointerPixel{0, 0, 153};
constexpr int kTolerance = 2;

struct CatalogueGame {
  const char* dir;
  const char* exe;
};

// The catalogue's folders and executables, in list order.
constexpr CatalogueGame kGames[] = {
    {"viking", "viking.exe"},           {"rocket", "rocket.exe"},
    {"coupon", "coupon.exe"},           {"siege_squad", "siege_squad.exe"},
    {"lockout", "lockout.exe"},         {"movie_mogul", "movie_mogul.exe"},
    {"penny", "penny.exe"},             {"solitaire", "solitaire.exe"},
    {"harbour", "harbour.exe"},         {"disco_comets", "disco_comets.exe"},
};

}  // namespace e2e
