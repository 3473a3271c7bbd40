// What the menu does when the outside world lets it down: a game that cannot
// start, a share or help page with nothing to open it. The menu says why in
// a box and on standard error, and stays as it was, the game still chosen.
#include "menu_fixture.h"
#include "core/spawn.h"

namespace testing_menu {
namespace {

// One way of asking for an outward action, from the state the player saw.
struct OutwardCase {
  const char* name;
  int selected;  // -1: idle
  void (*ask)();
  bool failStart;  // else the address hand-over fails
  const char* message;
};

void PrintTo(const OutwardCase& c, std::ostream* out) { *out << c.name; }

void ClickLaunch() {
  platform::OnPointerMoved(240, 520);
  platform::OnMouseDown(platform::kMouseLeft);
  platform::OnMouseUp(platform::kMouseLeft);
}
void ClickShare() {
  shareHover = 1;
  platform::OnPointerMoved(200, 470);
  platform::OnMouseDown(platform::kMouseLeft);
  platform::OnMouseUp(platform::kMouseLeft);
}
void Tap(int key) {
  platform::OnKeyDown(key, false);
  platform::OnKeyUp(key);
}
void ReturnOnShare() {
  shareFocus = 1;
  focusShown = 1;
  Tap(platform::kKeyReturn);
}

constexpr const char* kNoStart =
    "Viking Pogo Derby could not start: games/viking/viking.exe is not a program";
constexpr const char* kNoShare =
    "The share page could not be opened: there is no opener";
constexpr const char* kNoHelp =
    "The help page of Viking Pogo Derby could not be opened: there is no opener";

const OutwardCase kCases[] = {
    {"ClickOnLaunch", 0, ClickLaunch, true, kNoStart},
    {"ReturnLaunches", 0, [] { Tap(platform::kKeyReturn); }, true, kNoStart},
    {"PadALaunches", 0, [] { Tap(platform::kPadA); }, true, kNoStart},
    {"ClickOnShare", -1, ClickShare, false, kNoShare},
    {"ReturnOnShare", -1, ReturnOnShare, false, kNoShare},
    {"HOpensHelp", 0, [] { Tap(platform::kKeyH); }, false, kNoHelp},
    {"PadYOpensHelp", 0, [] { Tap(platform::kPadY); }, false, kNoHelp},
};

class OutwardFailureTest : public MenuTest, public testing::WithParamInterface<OutwardCase> {};

TEST_P(OutwardFailureTest, SaysWhyAndTheMenuStaysAsItWas) {
  GameButtonRef viking = AddGame("viking", 0);
  viking->label = "Viking Pogo Derby";
  AddGame("rocket", 1);
  selectedGame = GetParam().selected < 0 ? nullptr : gameList[GetParam().selected];
  const GameButtonRef before = selectedGame;
  if (GetParam().failStart) Outside().startFault = platform::StartFault::kNotAProgram;
  else Outside().openFault = "there is no opener";

  GetParam().ask();
  testing::internal::CaptureStderr();
  const bool ended = Step();
  const std::string error = testing::internal::GetCapturedStderr();

  EXPECT_FALSE(ended) << "the menu must stay open";
  EXPECT_TRUE(Outside().exitCodes.empty());
  EXPECT_EQ(selectedGame, before) << "the chosen game stays chosen";
  EXPECT_EQ(Outside().reported, std::vector<std::string>{GetParam().message});
  EXPECT_EQ(error, std::string("pocket-pastimes: ") + GetParam().message + "\n");
  EXPECT_EQ(Outside().started.size() + Outside().opened.size(), 1u) << "asked once, no more";
}

INSTANTIATE_TEST_SUITE_P(Menu, OutwardFailureTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each fault in words, naming the folder or the file the player can look at.
TEST(DescribeStartFault, NamesWhatIsWrongWithWhat) {
  using platform::StartFault;
  const std::pair<StartFault, const char*> cases[] = {
      {StartFault::kNone, ""},
      {StartFault::kFolderMissing, "games/viking is missing"},
      {StartFault::kNotAFolder, "games/viking is not a folder"},
      {StartFault::kFolderDenied, "games/viking cannot be entered"},
      {StartFault::kMissing, "games/viking/viking.exe is missing"},
      {StartFault::kIsAFolder, "games/viking/viking.exe is a folder, not a program"},
      {StartFault::kNotExecutable, "games/viking/viking.exe is not executable"},
      {StartFault::kNotAProgram, "games/viking/viking.exe is not a program"},
      {StartFault::kNeedsMissing, "games/viking/viking.exe needs a program that is missing"},
      {StartFault::kPathTooLong, "games/viking/viking.exe has a path too long to start"},
      {StartFault::kRefused, "the system refused to start games/viking/viking.exe"},
  };
  for (const auto& [fault, words] : cases) {
    EXPECT_EQ(platform::DescribeStartFault(fault, "games/viking", "games/viking/viking.exe"), words);
  }
}

// The start as the menu hands it to the system: the file named inside its
// folder, the folder as given with slashes, and nothing handed over for a
// command line without a program.
TEST_F(MenuTest, StartProcessInNamesTheFileInsideItsFolder) {
  const struct {
    const char* folder;
    const char* line;
    std::vector<std::string> argv;  // empty: nothing handed over
    const char* startedIn;
    const char* result;
  } cases[] = {
      {"games/viking", "\"viking.exe\"", {"games/viking/viking.exe"}, "games/viking", ""},
      {"games\\two words\\", "\"my game.exe\" -x", {"games/two words/my game.exe", "-x"},
       "games/two words", ""},
      {"games/viking", "", {}, "", "games/viking/ is missing"},
      {"games/viking", "\"\"", {}, "", "games/viking/ is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Outside() = OutsideRecord{};
    EXPECT_EQ(platform::StartProcessIn(c.folder, c.line), c.result);
    if (c.argv.empty()) {
      EXPECT_TRUE(Outside().started.empty());
      continue;
    }
    ASSERT_EQ(Outside().started.size(), 1u);
    EXPECT_EQ(Outside().started[0], c.argv);
    EXPECT_EQ(Outside().startedIn[0], c.startedIn);
  }
}

}  // namespace
}  // namespace testing_menu
