// The catalogue as a read-only sequence of typed values, and the reader that
// fills gameList from it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct CatalogueValue {
  enum class Type { kString, kInteger };
  Type type;
  std::string_view text;
  std::int32_t number;
};

// The catalogue built into the program: the game count, then for each game
// label, dir, exe, blurb1, blurb2, resX, resY.
std::span<const CatalogueValue> BuiltInCatalogue();

// Reads a catalogue block into gameList, loading each game's preview.
void LoadGameCatalogueFrom(std::span<const CatalogueValue> block);
