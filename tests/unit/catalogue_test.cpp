// The built-in catalogue, read into gameList.
#include <fstream>

#include "launcher/catalogue.h"
#include "menu_fixture.h"

namespace testing_menu {
namespace {

namespace fs = std::filesystem;

// Folders and executables are the catalogue's alone: staged_games_test.cpp
// checks them against the staged program folder.
struct Row {
  // The test compares all three texts exactly, so doubled spaces and a trailing space count; an
  // empty blurb2 stands for a blurb of one line.
  const char* label;
  const char* blurb1;
  const char* blurb2;
  int resX, resY;
};

// Order matters: row i is compared with gameList[i], and i itself with that game's num.
const Row kExpected[] = {
    {"Viking Pogo Derby", "Axe-waving havoc on POGO STICKS!", "", 640, 480},
    {"Kerb Rocket", "Be a fearless  SCOOTER REBEL", "towed by a roaring  TRACTOR!", 640, 480},
    {"Great Coupon Caper", "Be a  DISCOUNT DETECTIVE  in a shady mall!", "", 640, 480},
    {"Endless Siege Squad", "You're the  LAST DEFENDER", "facing wave after wave of robots!", 640, 480},
    {"Lunar Lockout", "Track down and vaporise", "mutants in their  MURKY, MOSSY CAVES!", 800, 600},
    {"Overnight Movie Mogul", "Shoot a blockbuster film and", "become a  FAMOUS FILM DIRECTOR!", 800, 600},
    {"Penny Plans a Party", "Help Penny choose the  RIGHT PLAYLIST", "for her party with Oscar!", 640, 480},
    {"Seven Seas Solitaire", "A risky game on a  FLOATING ISLAND.", "", 800, 600},
    {"Harbour Pilot", "Guide  CARGO SHIPS  through ", "a crowded coastal port!", 800, 600},
    {"Disco Comets", "Colourful demo with  SYNTH MUSIC.", "", 800, 600},
};

// A program folder with only some previews, made current for the test.
class CatalogueTest : public MenuTest {
 protected:
  // The old working folder is noted before the change, since TearDown has to go back to it. The
  // process id keeps test processes running side by side apart, and remove_all clears what an
  // earlier run with the same id left behind.
  void SetUp() override {
    MenuTest::SetUp();
    previous_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("pocket-catalogue-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The tests write files into this folder, and neither copy_file nor ofstream creates missing
    // parents.
    fs::create_directories(root_ / "menu" / "previews");
    fs::current_path(root_);
  }
  void TearDown() override {
    // Going back comes first, so the process isn't left standing in a folder that no longer
    // exists.
    fs::current_path(previous_);
    fs::remove_all(root_);
    MenuTest::TearDown();
  }
  // A preview file as the catalogue names it ("menu/previews/<dir>.png").
  void CopyPreview(const std::string& file) {
    fs::copy_file(fs::path(POCKET_SOURCE_DIR) / "assets" / file, root_ / file);
  }

  fs::path previous_;
  fs::path root_;
};

// No preview is copied here, so the rows must load in full without pictures.
TEST_F(CatalogueTest, ReadsTheTenGamesRowByRow) {
  LoadGameCatalogue();
  // Stops the test on a wrong size, because the loop indexes kExpected by gameList's size.
  ASSERT_EQ(gameList.size(), std::size(kExpected));
  for (std::size_t i = 0; i < gameList.size(); ++i) {
    SCOPED_TRACE(kExpected[i].label);
    const GameButton& game = *gameList[i];
    EXPECT_EQ(game.label, kExpected[i].label);
    EXPECT_EQ(game.blurb1, kExpected[i].blurb1);
    EXPECT_EQ(game.blurb2, kExpected[i].blurb2);
    EXPECT_EQ(game.resX, kExpected[i].resX);
    EXPECT_EQ(game.resY, kExpected[i].resY);
    EXPECT_EQ(game.num, static_cast<int>(i));
  }
}

TEST_F(CatalogueTest, PreviewsAreCentreHandledAndOptional) {
  const std::vector<std::string> previews = CataloguePreviewFiles(BuiltInCatalogue());
  // Entries 6 and 8 are used below, so a shorter list has to end the test here.
  ASSERT_EQ(previews.size(), 10u);
  CopyPreview(previews[6]);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // catalogue loads.
  std::ofstream(root_ / previews[8]) << "not a picture";
  testing::internal::CaptureStderr();
  LoadGameCatalogue();
  const std::string error = testing::internal::GetCapturedStderr();
  ASSERT_EQ(gameList.size(), 10u);
  // The broken preview is named; the eight missing ones are not.
  EXPECT_EQ(error, "pocket-pastimes: the preview " + previews[8] + " is not a PNG, left out\n");
  const Picture& copied = gameList[6]->preview;
  ASSERT_TRUE(copied);
  // Compared as floats because an odd size has a half in its middle: a width of 201 puts the
  // handle at 100.5.
  EXPECT_FLOAT_EQ(platform::HandleX(copied), platform::PictureWidth(copied) / 2.0f);
  EXPECT_FLOAT_EQ(platform::HandleY(copied), platform::PictureHeight(copied) / 2.0f);
  EXPECT_EQ(copied->flags, platform::kFiltered);
  // Big screens show it from its twin of twice the size in menu/2x/.
  EXPECT_EQ(previews[6], "menu/previews/penny.png");
  // Only the preview itself was copied, so the path is set even though no twin exists in this
  // folder.
  EXPECT_EQ(copied->sharpPath, "menu/2x/previews/penny.png");
  EXPECT_FALSE(gameList[8]->preview) << "an undecodable preview is none";
  EXPECT_FALSE(gameList[0]->preview) << "a missing preview is none";

  // Pictures loaded afterwards keep their top-left handle.
  const Picture later = platform::LoadPicture(previews[6], platform::kAutoPictureFlags);
  // Centring the previews must not change the handle that later loads start with.
  ASSERT_TRUE(later);
  EXPECT_FLOAT_EQ(platform::HandleX(later), 0);
}

TEST_F(CatalogueTest, CountOfZeroGivesAnEmptyList) {
  // A lone integer 0 is the count, with no rows after it.
  const CatalogueValue empty[] = {{CatalogueValue::Type::kInteger, {}, 0}};
  LoadGameCatalogueFrom(empty);
  EXPECT_TRUE(gameList.empty());
}

}  // namespace
}  // namespace testing_menu
