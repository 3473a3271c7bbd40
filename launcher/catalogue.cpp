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

// Read from catalogue.tsv when the build is configured.
constexpr CatalogueValue kCatalogue[] = {
#include "catalogue_block.inc"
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

platform::PictureFiles PreviewFiles(const GameButton& game) {
  return MenuPictureFiles("previews/" + game.dir + ".png");
}

// A preview is optional: one that is not there is simply not drawn, one
// that is there but cannot be used is left out with a line saying why.
Picture LoadPreview(const platform::PictureFiles& files) {
  std::string why;
  Picture preview = platform::LoadPicture(files, kPreviewFlags, &why);
  if (!preview && why != "is missing") {
    platform::Warn("the preview " + files.path + " " + why + ", left out");
  }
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
  for (std::int32_t i = 0; i < count; ++i) files.push_back(PreviewFiles(*ReadGame(reader)).path);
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
    game->preview = LoadPreview(PreviewFiles(*game));
    game->num = i;
    gameList.push_back(game);
  }
  platform::SetAutoMidHandle(false);
}

void LoadGameCatalogue() { LoadGameCatalogueFrom(BuiltInCatalogue()); }
