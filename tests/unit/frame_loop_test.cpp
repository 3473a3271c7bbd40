// The frame loop: its exit tests, and, through the layer that passes on only
// what changed, frames that would look the same as the one on screen being
// paced without being drawn or presented.
#include <algorithm>
#include <functional>
#include <map>

#include "menu_fixture.h"
#include "backend/frame_clock.h"
#include "core/scene.h"

namespace testing_menu {
namespace {

using Kind = DrawCall::Kind;

// Events to deliver during the 1 ms sleep of a given pass (passes count from 1).
std::map<int, std::function<void()>> script;
int pass = 0;
// Input queries since the last pass's sleep (its drawing, then this pass's
// exit tests and input step), and their count at each sleep.
int queriesWhileDrawing = 0;
std::map<int, int> queriesBeforeSleep;
std::function<void(int)> onQueryWhileDrawing;
// What the window would do at each frame's end.
std::function<void()> onFrameEdge;

class FrameLoopTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (int i = 0; i < 10; ++i) AddGame("game" + std::to_string(i), i);
    script.clear();
    pass = 0;
    queriesWhileDrawing = 0;
    queriesBeforeSleep.clear();
    onQueryWhileDrawing = nullptr;
    onFrameEdge = nullptr;
    testing_platform::Window().frameEdge = [] {
      if (onFrameEdge) onFrameEdge();
    };
    platform::SystemHooks hooks = platform::CurrentSystemHooks();
    hooks.sleepMs = [](int ms) {
      Outside().sleeps.push_back(ms);
      Outside().clockMs += static_cast<std::uint64_t>(ms);
      if (ms != 1) return;  // only the pass's own 1 ms sleep counts a pass
      ++pass;
      queriesBeforeSleep[pass] = queriesWhileDrawing;
      queriesWhileDrawing = 0;
      if (auto step = script.find(pass); step != script.end()) step->second();
    };
    platform::SetSystemHooks(hooks);
    testing_platform::Window().pump = [] {
      ++queriesWhileDrawing;
      if (onQueryWhileDrawing) onQueryWhileDrawing(queriesWhileDrawing);
    };
    testing_platform::Window().scene = &damage;
    // The schedule starts from this case's clock, whatever ran before.
    platform::StartFrameClock();
  }

  void TearDown() override {
    testing_platform::Window().pump = nullptr;
    testing_platform::Window().frameEdge = nullptr;
    MenuTest::TearDown();
  }

  // Splits the recorded calls into passes at each present.
  int Presents() const {
    int count = 0;
    for (const DrawCall& call : target.calls) count += call.kind == Kind::kPresent;
    return count;
  }
  int PointerPixels() const { return static_cast<int>(target.Of(imgMousePixel).size()); }
  // The calls passed on for the last presented frame.
  std::vector<DrawCall> LastPresented() const {
    std::vector<DrawCall> frame;
    for (const DrawCall& call : target.calls) {
      if (call.kind == Kind::kPresent) {
        if (&call != &target.calls.back()) frame.clear();
        continue;
      }
      frame.push_back(call);
    }
    return frame;
  }

  platform::Scene damage{target, 800, 600};
};

TEST_F(FrameLoopTest, EscapeHeldEndsTheLoopBeforeTheInputStep) {
  platform::OnKeyDown(platform::kKeyEscape, false);
  platform::OnMouseDown(platform::kMouseLeft);
  RunMenu();
  EXPECT_EQ(pass, 0);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 1) << "the click was never read";
}

TEST_F(FrameLoopTest, UnchangedFramesArePacedButNeitherDrawnNorPresented) {
  script[3] = [] { platform::OnPointerMoved(590, 218); };
  std::int64_t damaged = 0;
  script[4] = [&] {
    for (const platform::PixelRect& rect : damage.LastDamage())
      damaged += std::int64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0);
    hoveredGame.reset();  // must come back without a new frame
  };
  script[5] = [] {
    EXPECT_TRUE(hoveredGame) << "hover is recomputed on a pass that draws nothing";
    platform::OnCloseRequest();
  };
  RunMenu();
  EXPECT_EQ(pass, 5);
  EXPECT_EQ(Presents(), 2) << "the first frame and the one after the pointer moved";
  EXPECT_EQ(PointerPixels(), 2);
  EXPECT_GT(damaged, 0);
  EXPECT_LT(damaged, 800 * 600 / 10) << "only the changes are redrawn";
  ASSERT_TRUE(hoveredGame);
  EXPECT_EQ(hoveredGame->num, 3);
  // Every pass is paced: five passes of 16/17/17 ms take 83 ms plus the 1 ms sleeps.
  EXPECT_EQ(Outside().clockMs, 83u);
}

TEST_F(FrameLoopTest, SelectionChangeReachesTheScreenInTheSamePass) {
  script[1] = [] { platform::OnPointerMoved(590, 118); };
  script[2] = [] {
    platform::OnMouseDown(platform::kMouseLeft);
    platform::OnMouseUp(platform::kMouseLeft);
  };
  script[3] = [] {
    EXPECT_EQ(selectedGame, gameList[1]);
    platform::OnCloseRequest();
  };
  RunMenu();
  // Pass 1 draws; pass 2 is unchanged; pass 3 reads the click and draws the
  // selected panel before presenting.
  EXPECT_EQ(Presents(), 2);
  bool launchButton = false;
  for (const DrawCall& call : LastPresented()) launchButton |= call.picture == imgButtonPlay.get();
  EXPECT_TRUE(launchButton);
}

// The hover tints are found early in the pass and the pointer pixel is drawn
// last: a pointer that reaches a button in between shows on the button at
// once, and the button's tint follows in the next pass, though the pointer
// stays put.
TEST_F(FrameLoopTest, PointerMovingWhileAFrameIsDrawnIsCaughtUpNextPass) {
  int queriesDrawing = 0;
  script[3] = [&] {
    // Pass 1's queries before its sleep are a pass's exit tests and input
    // step; the rest of a cycle is drawing, whose last two queries place
    // the pointer pixel.
    queriesDrawing = queriesBeforeSleep[3] - queriesBeforeSleep[1];
    onQueryWhileDrawing = [&](int query) {
      if (query == queriesDrawing - 1) platform::OnPointerMoved(590, 218);
    };
  };
  script[4] = [] { onQueryWhileDrawing = nullptr; };
  script[6] = [] { platform::OnCloseRequest(); };
  RunMenu();
  ASSERT_GT(queriesDrawing, 2);
  EXPECT_EQ(Presents(), 3) << "the first frame, the pointer's, then the tint's";
  ASSERT_TRUE(hoveredGame);
  EXPECT_EQ(hoveredGame->num, 3);
  bool tinted = false;
  for (const DrawCall& call : LastPresented()) {
    tinted |= call.picture == imgButton.get() && call.state.red == 216 && call.y < 218 &&
              call.y > 180;
  }
  EXPECT_TRUE(tinted) << "the hovered button is redrawn tinted";
}

// The window applies what its pump noted at the frame's end: after the
// screen is drawn and before any of it reaches the renderer, so that a frame
// the window forgets (it changed size, say) is passed on whole in that pass.
TEST_F(FrameLoopTest, WindowChangesApplyAtTheFrameEndBeforeTheFrameReachesTheRenderer) {
  std::vector<std::size_t> callsAtEdge;
  onFrameEdge = [&] {
    callsAtEdge.push_back(target.calls.size());
    if (callsAtEdge.size() == 3) damage.ForgetScreen();
  };
  script[4] = [] { platform::OnCloseRequest(); };
  RunMenu();
  ASSERT_EQ(callsAtEdge.size(), 4u) << "one frame end per pass";
  EXPECT_EQ(callsAtEdge[0], 0u) << "nothing reaches the renderer before the first frame's end";
  for (std::size_t calls : callsAtEdge) {
    if (calls > 0) {
      EXPECT_EQ(target.calls[calls - 1].kind, Kind::kPresent) << "a frame half passed on";
    }
  }
  EXPECT_EQ(Presents(), 2) << "the first frame, then the forgotten one";
  const std::size_t firstFrame = callsAtEdge[1] - 1;
  EXPECT_EQ(callsAtEdge[2], callsAtEdge[1]) << "the second frame changes nothing";
  EXPECT_EQ(callsAtEdge[3] - callsAtEdge[2] - 1, firstFrame)
      << "the frame of the pass whose end forgot the screen is passed on whole";
}

TEST_F(FrameLoopTest, PadBackHeldForASecondEndsTheLoop) {
  script[1] = [] { platform::OnKeyDown(platform::kPadBack, false); };
  script[70] = [] {
    ADD_FAILURE() << "still running " << Outside().clockMs << " ms after Back went down";
    platform::OnCloseRequest();
  };
  RunMenu();
  // Back went down at 1 ms; passes are 16 or 17 ms apart, so the first pass
  // that finds it held for 1000 ms starts at 1001 to 1017 ms.
  EXPECT_GE(Outside().clockMs, 1001u);
  EXPECT_LE(Outside().clockMs, 1017u);
  EXPECT_TRUE(Outside().exitCodes.empty()) << "the loop returns; the program ends as after Esc";
}

TEST_F(FrameLoopTest, PadBackLetGoBeforeASecondEndsNothing) {
  script[1] = [] { platform::OnKeyDown(platform::kPadBack, false); };
  script[55] = [] { platform::OnKeyUp(platform::kPadBack); };
  script[58] = [] { platform::OnKeyDown(platform::kPadBack, false); };
  script[100] = [] { platform::OnCloseRequest(); };
  RunMenu();
  EXPECT_EQ(pass, 100);
}

TEST_F(FrameLoopTest, TheRingComingAndGoingIsDrawn) {
  imgFocus = MakeFilledPicture(218, 64, 0xFFFFD05C);
  platform::OnPointerMoved(300, 560);
  script[2] = [] {
    platform::OnKeyDown(platform::kKeyDown, false);
    platform::OnKeyUp(platform::kKeyDown);
  };
  // The ring stays, the panel changes.
  script[4] = [] { platform::OnKeyDown(platform::kKeyBackspace, false); };
  // A move to where the pointer was ends the ring.
  script[6] = [] { platform::OnPointerMoved(300, 560); };
  script[8] = [] { platform::OnCloseRequest(); };
  RunMenu();
  // The first frame, the key's, the Backspace's and the move's.
  EXPECT_EQ(Presents(), 4);
  // The ring is passed on where it appears; the Backspace's frame changes
  // only the panel.
  EXPECT_EQ(static_cast<int>(target.Of(imgFocus).size()), 1);
  // Its end redraws the place it covered: the first button, without a ring.
  const std::vector<DrawCall> last = LastPresented();
  const auto drew = [&](const Picture& picture) {
    return std::any_of(last.begin(), last.end(),
                       [&](const DrawCall& call) { return call.picture == picture.get(); });
  };
  EXPECT_TRUE(drew(imgButton));
  EXPECT_FALSE(drew(imgFocus));
  EXPECT_EQ(focusShown, 0);
}

// Touch screens, tablets and remote desktops send a tap's motion and press
// at once, between two frames. The press waits a frame, so that the screen
// the input step acts on was drawn with the pointer where it pressed; a
// pointer that moved, then pressed, acts at once, as ever.
struct TapCase {
  const char* name;
  int selected;        // -1: idle
  int restX, restY;    // where the pointer rests for the first frames
  int tapX, tapY;      // where the press comes
  bool moveFirst;      // moved there a frame before the press (not a tap)
  int expectedSelected;
  int launched;        // the game started, -1 for none
  int passActing;      // the pass whose input step acts on the press
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

class TapTest : public FrameLoopTest, public ::testing::WithParamInterface<TapCase> {};

constexpr int kShareX = 200, kShareY = 470;
constexpr int kLaunchX = 240, kLaunchY = 520;
constexpr int kListX = 590;
constexpr int ListY(int index) { return 68 + 50 * index; }

TEST_P(TapTest, ActsOnWhatWasUnderThePointerWhereItPressed) {
  const TapCase& c = GetParam();
  if (c.selected >= 0) selectedGame = gameList[c.selected];
  platform::OnPointerMoved(c.restX, c.restY);
  // Messages that arrive at a frame's end reach the next pass's input step,
  // as the window's do.
  std::map<int, std::function<void()>> afterFrame;
  if (c.moveFirst) afterFrame[1] = [&] { platform::OnPointerMoved(c.tapX, c.tapY); };
  afterFrame[2] = [&] {
    platform::OnPointerMoved(c.tapX, c.tapY);
    platform::OnMouseDown(platform::kMouseLeft);
    platform::OnMouseUp(platform::kMouseLeft);
  };
  const GameButtonRef before = selectedGame;
  int passActed = 0;
  onFrameEdge = [&] {
    if (!passActed && (selectedGame != before || !Outside().opened.empty())) passActed = pass;
    if (auto step = afterFrame.find(pass); step != afterFrame.end()) step->second();
  };
  script[6] = [] { platform::OnCloseRequest(); };
  bool ended = false;
  try {
    RunMenu();
  } catch (const ProgramEnded&) {
    ended = true;
    passActed = pass + 1;  // the pass's count grows at its sleep, after its input step
  }
  EXPECT_TRUE(Outside().opened.empty()) << "the share address was opened";
  EXPECT_EQ(ended, c.launched >= 0);
  if (c.launched >= 0) {
    ASSERT_EQ(Outside().started.size(), 1u);
    EXPECT_EQ(Outside().started.front(),
              std::vector<std::string>{"games/game" + std::to_string(c.launched) + "/game" +
                                       std::to_string(c.launched) + ".exe"});
  } else {
    EXPECT_TRUE(Outside().started.empty());
  }
  EXPECT_EQ(selectedGame, c.expectedSelected < 0 ? nullptr : gameList[c.expectedSelected]);
  EXPECT_EQ(passActed, c.passActing);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TapTest,
    ::testing::Values(
        TapCase{"RestingOnShareATapOnAGameSelectsIt", -1, kShareX, kShareY, kListX,
                ListY(0), false, 0, -1, 4},
        TapCase{"RestingOnOneGameATapOnAnotherSelectsThat", -1, kListX, ListY(6),
                kListX, ListY(2), false, 2, -1, 4},
        TapCase{"GameChosenRestingOnAnotherATapOnLaunchLaunches", 0, kListX,
                ListY(1), kLaunchX, kLaunchY, false, 0, 0, 4},
        TapCase{"MovedThenClickedActsInThePassAfterTheClick", -1, kShareX, kShareY,
                kListX, ListY(3), true, 3, -1, 3},
        TapCase{"ClickedAtRestActsInThePassAfterTheClick", -1, kListX, ListY(5),
                kListX, ListY(5), false, 5, -1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_menu
