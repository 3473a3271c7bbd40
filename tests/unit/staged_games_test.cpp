// The program folder as the build stages it, walked through the menu's own
// catalogue: every game the menu offers has its executable, help page and
// preview where the menu looks for them, and the folder holds no game the
// menu does not offer. The contents of the staged files are not judged here.
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "about_page.h"
#include "launcher/catalogue.h"
#include "menu_fixture.h"

namespace testing_menu {
namespace {

namespace fs = std::filesystem;

// The staged program folder made current, as the menu runs in it, and the
// built-in catalogue read from there with the menu's own reader.
class StagedGamesTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    previous_ = fs::current_path();
    fs::current_path(POCKET_DIST_DIR);
    LoadGameCatalogue();
  }
  void TearDown() override {
    fs::current_path(previous_);
    MenuTest::TearDown();
  }

  fs::path previous_;
};

TEST_F(StagedGamesTest, EveryGameHasItsExecutableHelpPageAndPreview) {
  ASSERT_FALSE(gameList.empty());
  for (const GameButtonRef& game : gameList) {
    SCOPED_TRACE(game->label);
    const fs::path folder = fs::path("games") / game->dir;
    const fs::path exe = folder / game->exe;
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe << " is not staged";
    EXPECT_EQ(::access(exe.c_str(), X_OK), 0) << exe << " is not executable";
    EXPECT_TRUE(game->preview) << "menu/previews/" << game->dir << ".png is missing or undecodable";

    // The sample game takes its window's title and size from this page.
    const fs::path help = folder / "about.html";
    ASSERT_TRUE(fs::is_regular_file(help)) << help << " is not staged";
    const AboutPage page = ReadAboutPage(help.string(), "");
    EXPECT_EQ(page.title, game->label) << help << "'s <title>";
    EXPECT_EQ(page.width, game->resX) << help << "'s pocket-pastimes-resolution";
    EXPECT_EQ(page.height, game->resY) << help << "'s pocket-pastimes-resolution";
  }
}

// A folder left from a renamed game would be installed and packaged with the
// rest; the menu would never start it.
TEST_F(StagedGamesTest, GamesFolderHoldsOnlyTheCataloguesGames) {
  std::set<std::string> offered;
  for (const GameButtonRef& game : gameList) offered.insert(game->dir);
  std::set<std::string> staged;
  for (const fs::directory_entry& entry : fs::directory_iterator("games")) {
    staged.insert(entry.path().filename().string());
  }
  EXPECT_EQ(staged, offered) << "games/ in " << POCKET_DIST_DIR
                             << " differs from the catalogue's folders (a stale folder is removed"
                                " by hand, or by a clean build)";
}

}  // namespace
}  // namespace testing_menu
