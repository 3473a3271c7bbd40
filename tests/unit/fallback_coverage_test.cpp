// With the menu's font missing, the built-in font draws every text: each
// character the menu draws on any of its screens, and each of the built-in
// catalogue's, has a glyph there.
#include <set>

#include "launcher/catalogue.h"
#include "menu_fixture.h"
#include "core/text_layout.h"
#include "rules/utf8.h"

namespace testing_menu {
namespace {

class FallbackCoverageTest : public MenuTest {
 protected:
  void Collect(std::string_view text) { texts_.insert(std::string(text)); }

  // Every character of the collected texts that the built-in font lacks.
  std::string Missing() const {
    std::string missing;
    const platform::FontData& font = *platform::FallbackFont();
    for (const std::string& text : texts_) {
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t code = platform::NextCodePoint(text, at);
        if (platform::FindGlyph(font, code)) continue;
        missing.append("'").append(text, start, at - start);
        missing.append("' in \"").append(text).append("\"\n");
      }
    }
    return missing;
  }

  std::set<std::string> texts_;
};

TEST_F(FallbackCoverageTest, EveryTextOfTheMenuAndTheCatalogueHasItsGlyphs) {
  LoadGameCatalogue();
  ASSERT_FALSE(gameList.empty());
  // The idle screen, each game's screen, and the waiting box over the last.
  DrawMenuScreen();
  for (const GameButtonRef& game : gameList) {
    selectedGame = game;
    DrawMenuScreen();
  }
  LaunchGame(gameList.front());
  for (const DrawCall& call : target.calls) {
    if (call.kind == DrawCall::Kind::kText) Collect(call.text);
  }
  ASSERT_FALSE(target.Texts("\xC2\xA9 2026 Pocket Pastimes").empty()) << "the idle screen was walked";
  for (const CatalogueValue& value : BuiltInCatalogue()) {
    if (value.type == CatalogueValue::Type::kString) Collect(value.text);
  }
  Collect(kProgramTitle);  // the failure box's title stands in its text too
  // A failure box's words, drawn in the built-in font: a picture's size.
  Collect("is too large: 16000 \u00D7 12000 pixels");
  EXPECT_EQ(Missing(), "");
}

}  // namespace
}  // namespace testing_menu
