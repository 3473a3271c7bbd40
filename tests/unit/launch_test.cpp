// Launching a game, the share address and the help page.
#include <fstream>

#include "menu_fixture.h"

namespace testing_menu {
namespace {

namespace fs = std::filesystem;
using Kind = DrawCall::Kind;

// A program folder in a temporary directory, made current for the test.
class LaunchTest : public MenuTest {
 protected:
  // The starting directory is saved before the change to root_, since TearDown has to return
  // there.
  void SetUp() override {
    MenuTest::SetUp();
    previous_ = fs::current_path();
    // The process id keeps test programs running at the same time out of each other's folders;
    // remove_all then clears what an aborted run with the same id left.
    root_ = fs::temp_directory_path() / ("pocket-launch-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "games" / "two words");
    std::ofstream(root_ / "games" / "two words" / "about.html") << "<title>help</title>";
    fs::current_path(root_);
  }
  void TearDown() override {
    // Leaves the folder before deleting it, because Windows refuses to remove a current directory.
    fs::current_path(previous_);
    fs::remove_all(root_);
    MenuTest::TearDown();
  }

  fs::path previous_;
  fs::path root_;
};

TEST_F(LaunchTest, ShowsTheWaitingBoxOverTheLastScreenThenStartsTheGame) {
  GameButtonRef game = AddGame("two words", 0);
  game->exe = "my game.exe";
  EXPECT_TRUE(LaunchGame(game));

  const auto& calls = target.calls;
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, Kind::kPresent);  // the kept menu screen, nothing cleared
  EXPECT_EQ(calls[1].kind, Kind::kRect);
  EXPECT_EQ(calls[1].state.red, 32);
  EXPECT_EQ(calls[1].state.green, 96);
  EXPECT_FLOAT_EQ(calls[1].x, 250);
  EXPECT_FLOAT_EQ(calls[1].y, 205);
  EXPECT_FLOAT_EQ(calls[1].width, 300);
  EXPECT_EQ(calls[2].state.green, 64);  // the inner box leaves an 8-pixel frame
  EXPECT_FLOAT_EQ(calls[2].x, 258);
  EXPECT_FLOAT_EQ(calls[2].y, 213);
  EXPECT_EQ(calls[3].text, "Please Wait...");
  EXPECT_EQ(calls[3].font, font24.get());
  EXPECT_EQ(calls[3].state.red, 255);
  EXPECT_EQ(calls[4].kind, Kind::kPresent);

  // The 800 ms wait comes after the box is shown and before the start.
  ASSERT_FALSE(Outside().sleeps.empty());
  EXPECT_EQ(Outside().sleeps.back(), 800);
  ASSERT_EQ(Outside().started.size(), 1u);
  // Named inside its folder, which the start enters: the menu's own folder
  // stays where it was.
  EXPECT_EQ(Outside().started[0], std::vector<std::string>{"games/two words/my game.exe"});
  EXPECT_EQ(Outside().startedIn[0], "games/two words");
  EXPECT_EQ(fs::current_path(), root_);
  EXPECT_TRUE(Outside().reported.empty());
}

// Whatever the start says went wrong is shown over the menu screen, drawn
// again without the waiting box, and the menu carries on.
TEST_F(LaunchTest, GameThatCannotStartIsNamedWithTheReasonOverTheMenuScreen) {
  GameButtonRef game = AddGame("viking", 0);
  game->label = "Viking Pogo Derby";
  Outside().startFault = platform::StartFault::kMissing;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(LaunchGame(game));
  const std::string error = testing::internal::GetCapturedStderr();

  const std::string message = "Viking Pogo Derby could not start: games/viking/viking.exe is missing";
  EXPECT_EQ(Outside().reported, std::vector<std::string>{message});
  EXPECT_EQ(error, "pocket-pastimes: " + message + "\n");
  EXPECT_EQ(fs::current_path(), root_);

  // After the waiting box's frame: the whole menu screen again, presented.
  const auto& calls = target.calls;
  ASSERT_GT(calls.size(), 6u);
  EXPECT_EQ(calls[5].kind, Kind::kPicture);
  EXPECT_EQ(calls[5].picture, imgSplash.get()) << "the menu screen is drawn from its background";
  EXPECT_EQ(calls.back().kind, Kind::kPresent);
  EXPECT_TRUE(target.Texts("Please Wait...").size() == 1) << "the box is not drawn again";
  ASSERT_FALSE(Outside().reportPresents.empty());
  EXPECT_EQ(Outside().reportPresents[0], 3) << "the box shows over the menu screen, presented";
}

TEST_F(LaunchTest, ShareAddressIsTheFixedMessage) {
  EXPECT_EQ(ShareAddress(),
            "https://twitter.com/intent/tweet?text=Playing%20Festival%20of%20Pocket%20Pastimes%20"
            "http%3A%2F%2Fwww.pocketpastimes.example%2F%20%23indiegames");
  OpenShareAddress();
  ASSERT_EQ(Outside().opened.size(), 1u);
  EXPECT_EQ(Outside().opened[0], ShareAddress()) << "an http: address passes unchanged";
}

TEST_F(LaunchTest, HelpPageOpensAsAFileAddressWhenItExists) {
  GameButtonRef present = AddGame("two words", 0);
  GameButtonRef absent = AddGame("absent", 1);
  OpenHelpPage(*present);
  OpenHelpPage(*absent);
  // The missing page is still handed to the opener, so both calls are recorded.
  ASSERT_EQ(Outside().opened.size(), 2u);
  // "/tmp/..." on Linux, "C:/users/.../Temp/..." on Windows ("file:///C:/...").
  const std::string folder = fs::canonical(root_).generic_string();
  const std::string root = folder.front() == '/' ? "" : "/";
  EXPECT_EQ(Outside().opened[0], "file://" + root + folder + "/games/two%20words/about.html");
  // With no file on disk the path is not made absolute; it goes out relative, behind "http:".
  EXPECT_EQ(Outside().opened[1], "http:games/absent/about.html");
}

}  // namespace
}  // namespace testing_menu
