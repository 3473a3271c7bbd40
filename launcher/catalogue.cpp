// The games the menu offers, in the order of their buttons.
#include "catalogue.h"

#include <cassert>
#include <cstddef>
#include <string>
#include <vector>

#include "menu.h"
#include "platform/picture.h"
#include "platform/system.h"

namespace {

constexpr CatalogueValue S(std::string_view text) {
  return {CatalogueValue::Type::kString, text, 0};
}
constexpr CatalogueValue I(std::int32_t number) {
  return {CatalogueValue::Type::kInteger, {}, number};
}

// The blurbs keep their doubled spaces around the capitalised phrases, and
// Harbour Pilot's first line its trailing space.
constexpr CatalogueValue kCatalogue[] = {
    I(10),
    S("Viking Pogo Derby"), S("viking"), S("viking.exe"),
    S("Axe-waving havoc on POGO STICKS!"), S(""), I(640), I(480),
    S("Kerb Rocket"), S("rocket"), S("rocket.exe"),
    S("Be a fearless  SCOOTER REBEL"), S("towed by a roaring  TRACTOR!"), I(640), I(480),
    S("Great Coupon Caper"), S("coupon"), S("coupon.exe"),
    S("Be a  DISCOUNT DETECTIVE  in a shady mall!"), S(""), I(640), I(480),
    S("Endless Siege Squad"), S("siege_squad"), S("siege_squad.exe"),
    S("You're the  LAST DEFENDER"), S("facing wave after wave of robots!"), I(640), I(480),
    S("Lunar Lockout"), S("lockout"), S("lockout.exe"),
    S("Track down and vaporise"), S("mutants in their  MURKY, MOSSY CAVES!"), I(800), I(600),
    S("Overnight Movie Mogul"), S("movie_mogul"), S("movie_mogul.exe"),
    S("Shoot a blockbuster film and"), S("become a  FAMOUS FILM DIRECTOR!"), I(800), I(600),
    S("Penny Plans a Party"), S("penny"), S("penny.exe"),
    S("Help Penny choose the  RIGHT PLAYLIST"), S("for her party with Oscar!"), I(640), I(480),
    S("Seven Seas Solitaire"), S("solitaire"), S("solitaire.exe"),
    S("A risky game on a  FLOATING ISLAND."), S(""), I(800), I(600),
    S("Harbour Pilot"), S("harbour"), S("harbour.exe"),
    S("Guide  CARGO SHIPS  through "), S("a crowded coastal port!"), I(800), I(600),
    S("Disco Comets"), S("disco_comets"), S("disco_comets.exe"),
    S("Colourful demo with  SYNTH MUSIC."), S(""), I(800), I(600),
};

// Reads the block's values in order; each read takes the next value.
class CatalogueReader {
 public:
  explicit CatalogueReader(std::span<const CatalogueValue> block) : block_(block) {}

  std::string ReadString() {
    const CatalogueValue& value = Next();
    assert(value.type == CatalogueValue::Type::kString && "catalogue expects a string here");
    return std::string(value.text);
  }

  std::int32_t ReadInteger() {
    const CatalogueValue& value = Next();
    assert(value.type == CatalogueValue::Type::kInteger && "catalogue expects an integer here");
    return value.number;
  }

 private:
  const CatalogueValue& Next() {
    static constexpr CatalogueValue kMissing{CatalogueValue::Type::kString, {}, 0};
    assert(position_ < block_.size() && "catalogue block ends early");
    return position_ < block_.size() ? block_[position_++] : kMissing;
  }

  std::span<const CatalogueValue> block_;
  std::size_t position_ = 0;
};

// Previews are filtered but not masked, so black in an opaque preview stays black.
constexpr int kPreviewFlags = platform::kFiltered;

std::string PreviewFile(const GameButton& game) { return "menu/previews/" + game.dir + ".png"; }

// A preview is optional: one that is not there is simply not drawn, one
// that is there but cannot be used is left out with a line saying why.
Picture LoadPreview(const std::string& path) {
  std::string why;
  Picture preview = platform::LoadPicture(path, kPreviewFlags, &why);
  if (!preview && why != "is missing") platform::Warn("the preview " + path + " " + why + ", left out");
  return preview;
}

// One game's record as the block holds it; its preview is loaded by the caller.
GameButtonRef ReadGame(CatalogueReader& reader) {
  GameButtonRef game = GameButton::New();
  game->label = reader.ReadString();
  game->dir = reader.ReadString();
  game->exe = reader.ReadString();
  game->blurb1 = reader.ReadString();
  game->blurb2 = reader.ReadString();
  game->resX = reader.ReadInteger();
  game->resY = reader.ReadInteger();
  return game;
}

}  // namespace

std::span<const CatalogueValue> BuiltInCatalogue() { return kCatalogue; }

std::vector<std::string> CataloguePreviewFiles(std::span<const CatalogueValue> block) {
  CatalogueReader reader(block);
  const std::int32_t count = reader.ReadInteger();
  std::vector<std::string> files;
  for (std::int32_t i = 0; i < count; ++i) files.push_back(PreviewFile(*ReadGame(reader)));
  return files;
}

void LoadGameCatalogueFrom(std::span<const CatalogueValue> block) {
  CatalogueReader reader(block);
  // Only the previews are centre-handled; the menu art loaded before keeps
  // its top-left handle.
  platform::SetAutoMidHandle(true);
  const std::int32_t count = reader.ReadInteger();
  for (std::int32_t i = 0; i < count; ++i) {
    GameButtonRef game = ReadGame(reader);
    game->preview = LoadPreview(PreviewFile(*game));
    game->num = i;
    gameList.push_back(game);
  }
  platform::SetAutoMidHandle(false);
}

void LoadGameCatalogue() { LoadGameCatalogueFrom(BuiltInCatalogue()); }
