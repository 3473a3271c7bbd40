// The frame loop: its exit tests, and frames that would look the same as the
// one on screen being paced without being drawn or presented.
#include <functional>
#include <map>

#include "menu_fixture.h"

namespace testing_menu {
namespace {

using Kind = DrawCall::Kind;

// Events to deliver during the 1 ms sleep of a given pass (passes count from 1).
std::map<int, std::function<void()>> script;
int pass = 0;

class FrameLoopTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (int i = 0; i < 10; ++i) AddGame("game" + std::to_string(i), i);
    script.clear();
    pass = 0;
    platform::SystemHooks hooks = platform::CurrentSystemHooks();
    hooks.sleepMs = [](int ms) {
      Outside().sleeps.push_back(ms);
      Outside().clockMs += static_cast<std::uint64_t>(ms);
      if (ms != 1) return;  // only the pass's own 1 ms sleep counts a pass
      ++pass;
      if (auto step = script.find(pass); step != script.end()) step->second();
    };
    platform::SetSystemHooks(hooks);
  }

  // Splits the recorded calls into passes at each present.
  int Presents() const {
    int count = 0;
    for (const DrawCall& call : target.calls) count += call.kind == Kind::kPresent;
    return count;
  }
  int PointerPixels() const { return static_cast<int>(target.Of(imgMousePixel).size()); }
};

TEST_F(FrameLoopTest, EscapeHeldEndsTheLoopBeforeTheInputStep) {
  platform::OnKeyDown(platform::kKeyEscape, false);
  platform::OnMouseDown(platform::kMouseLeft);
  RunMenu();
  EXPECT_EQ(pass, 0);
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 1) << "the click was never read";
}

TEST_F(FrameLoopTest, UnchangedFramesArePacedButNotDrawn) {
  script[3] = [] { platform::OnPointerMoved(590, 218); };
  script[4] = [] { hoveredGame.reset(); };  // must come back without a new frame
  script[5] = [] {
    EXPECT_TRUE(hoveredGame) << "hover is recomputed on a pass that draws nothing";
    platform::OnCloseRequest();
  };
  RunMenu();
  EXPECT_EQ(pass, 5);
  EXPECT_EQ(Presents(), 2) << "the first frame and the one after the pointer moved";
  EXPECT_EQ(PointerPixels(), 2);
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
  EXPECT_EQ(target.Texts("Launch Game!").size(), 2u);
}

}  // namespace
}  // namespace testing_menu
