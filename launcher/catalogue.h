// The catalogue as a read-only sequence of typed values, and the reader that
// fills gameList from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct CatalogueValue {
  enum class Type { kString, kInteger };
  Type type;
  std::string_view text;
  std::int32_t number;
};

// The catalogue built into the program: the game count, then for each game
// label, dir, exe, blurb1, blurb2, resX, resY.
std::span<const CatalogueValue> BuiltInCatalogue();

// The preview files a catalogue block names, in its order: the pictures
// that LoadGameCatalogueFrom will load.
std::vector<std::string> CataloguePreviewFiles(std::span<const CatalogueValue> block);

// Reads a catalogue block into gameList, loading each game's preview.
void LoadGameCatalogueFrom(std::span<const CatalogueValue> block);
