// The built-in catalogue, read into gameList.
#include <fstream>

#include "launcher/catalogue.h"
#include "menu_fixture.h"

namespace testing_menu {
namespace {

namespace fs = std::filesystem;

struct Row {
  const char* label;
  const char* dir;
  const char* exe;
  const char* blurb1;
  const char* blurb2;
  int resX, resY;
};

const Row kExpected[] = {
    {"Viking Pogo Derby", "viking", "viking.exe", "Axe-waving havoc on POGO STICKS!", "", 640, 480},
    {"Kerb Rocket", "rocket", "rocket.exe", "Be a fearless  SCOOTER REBEL", "towed by a roaring  TRACTOR!", 640, 480},
    {"Great Coupon Caper", "coupon", "coupon.exe", "Be a  DISCOUNT DETECTIVE  in a shady mall!", "", 640, 480},
    {"Endless Siege Squad", "siege_squad", "siege_squad.exe", "You're the  LAST DEFENDER", "facing wave after wave of robots!", 640, 480},
    {"Lunar Lockout", "lockout", "lockout.exe", "Track down and vaporise", "mutants in their  MURKY, MOSSY CAVES!", 800, 600},
    {"Overnight Movie Mogul", "movie_mogul", "movie_mogul.exe", "Shoot a blockbuster film and", "become a  FAMOUS FILM DIRECTOR!", 800, 600},
    {"Penny Plans a Party", "penny", "penny.exe", "Help Penny choose the  RIGHT PLAYLIST", "for her party with Oscar!", 640, 480},
    {"Seven Seas Solitaire", "solitaire", "solitaire.exe", "A risky game on a  FLOATING ISLAND.", "", 800, 600},
    {"Harbour Pilot", "harbour", "harbour.exe", "Guide  CARGO SHIPS  through ", "a crowded coastal port!", 800, 600},
    {"Disco Comets", "disco_comets", "disco_comets.exe", "Colourful demo with  SYNTH MUSIC.", "", 800, 600},
};

// A program folder with only some previews, made current for the test.
class CatalogueTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    previous_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("pocket-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "menu" / "previews");
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
    MenuTest::TearDown();
  }
  void CopyPreview(const std::string& dir) {
    fs::copy_file(fs::path(POCKET_SOURCE_DIR) / "assets" / "menu" / "previews" / (dir + ".png"),
                  root_ / "menu" / "previews" / (dir + ".png"));
  }

  fs::path previous_;
  fs::path root_;
};

TEST_F(CatalogueTest, ReadsTheTenGamesRowByRow) {
  LoadGameCatalogue();
  ASSERT_EQ(gameList.size(), std::size(kExpected));
  for (std::size_t i = 0; i < gameList.size(); ++i) {
    SCOPED_TRACE(kExpected[i].label);
    const GameButton& game = *gameList[i];
    EXPECT_EQ(game.label, kExpected[i].label);
    EXPECT_EQ(game.dir, kExpected[i].dir);
    EXPECT_EQ(game.exe, kExpected[i].exe);
    EXPECT_EQ(game.blurb1, kExpected[i].blurb1);
    EXPECT_EQ(game.blurb2, kExpected[i].blurb2);
    EXPECT_EQ(game.resX, kExpected[i].resX);
    EXPECT_EQ(game.resY, kExpected[i].resY);
    EXPECT_EQ(game.num, static_cast<int>(i));
  }
}

TEST_F(CatalogueTest, PreviewsAreCentreHandledAndOptional) {
  CopyPreview("penny");
  std::ofstream(root_ / "menu" / "previews" / "harbour.png") << "not a picture";
  LoadGameCatalogue();
  ASSERT_EQ(gameList.size(), 10u);
  const Picture& penny = gameList[6]->preview;
  ASSERT_TRUE(penny);
  EXPECT_FLOAT_EQ(platform::HandleX(penny), platform::PictureWidth(penny) / 2.0f);
  EXPECT_FLOAT_EQ(platform::HandleY(penny), platform::PictureHeight(penny) / 2.0f);
  EXPECT_EQ(penny->flags, platform::kFiltered);
  EXPECT_FALSE(gameList[8]->preview) << "an undecodable preview is none";
  EXPECT_FALSE(gameList[0]->preview) << "a missing preview is none";

  // Pictures loaded afterwards keep their top-left handle.
  const Picture later = platform::LoadPicture("menu/previews/penny.png", platform::kAutoPictureFlags);
  ASSERT_TRUE(later);
  EXPECT_FLOAT_EQ(platform::HandleX(later), 0);
}

TEST_F(CatalogueTest, CountOfZeroGivesAnEmptyList) {
  const CatalogueValue empty[] = {{CatalogueValue::Type::kInteger, {}, 0}};
  LoadGameCatalogueFrom(empty);
  EXPECT_TRUE(gameList.empty());
}

}  // namespace
}  // namespace testing_menu
