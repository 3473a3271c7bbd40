// The polled input state that the window's messages build.
#include <gtest/gtest.h>

#include <vector>

#include "backend/input_feed.h"
#include "window_double.h"
#include "platform/input.h"

namespace {

// Checks the polled input state by feeding it events through the platform::On... calls and reading
// it back through the query calls. Hit counts and close requests are used up by the read that
// reports them, while key state and pointer position can be read again, so the order of reads
// within a test matters. The state belongs to the platform layer and outlives each test, which is
// why the fixture resets it on both sides. Later tests add drawn frames, which decide when a press
// that came with a pointer move becomes readable.
class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Queries run the pump, so one left by another test would feed in events this test did not
    // send.
    testing_platform::Window().pump = nullptr;
    platform::ResetInput();
  }
  void TearDown() override {
    testing_platform::Window().pump = nullptr;
    platform::ResetInput();
  }
};

TEST_F(InputStateTest, PressCountsAreReadOnceAndIgnoreAutoRepeat) {
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnKeyDown(platform::kKeyH, true);
  platform::OnKeyDown(platform::kKeyH, true);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 1);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 0);
  // Reading the hits used up the count but not the hold: the key is still down until its OnKeyUp.
  EXPECT_EQ(platform::KeyDown(platform::kKeyH), 1);
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  // Two presses since the last read give 2, though the key was released in between and is held
  // again now.
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 2);

  for (int i = 0; i < 3; ++i) {
    platform::OnMouseDown(platform::kMouseLeft);
    platform::OnMouseUp(platform::kMouseLeft);
  }
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 3);
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0);
  EXPECT_EQ(platform::MouseHits(2), 0) << "buttons count separately";
}

TEST_F(InputStateTest, FocusChangeClearsKeysAndButtonsButNotThePointer) {
  platform::OnPointerMoved(321, 123);
  platform::OnKeyDown(platform::kKeyEscape, false);
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnMouseDown(platform::kMouseLeft);
  platform::OnFocusChange();
  // Escape is read as held and H as a count, so both the hold and the unread presses must be gone.
  EXPECT_EQ(platform::KeyDown(platform::kKeyEscape), 0);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 0);
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0);
  EXPECT_EQ(platform::MouseX(), 321);
  EXPECT_EQ(platform::MouseY(), 123);
}

TEST_F(InputStateTest, PointerStartsAtOriginAndMayLeaveTheWindow) {
  EXPECT_EQ(platform::MouseX(), 0);
  EXPECT_EQ(platform::MouseY(), 0);
  // Neither coordinate is clamped: a negative x comes back as it was sent.
  platform::OnPointerMoved(-12, 640);
  EXPECT_EQ(platform::MouseX(), -12);
  EXPECT_EQ(platform::MouseY(), 640);
}

TEST_F(InputStateTest, CloseRequestIsReportedOncePerRequest) {
  EXPECT_EQ(platform::CloseRequested(), 0);
  platform::OnCloseRequest();
  EXPECT_EQ(platform::CloseRequested(), 1);
  EXPECT_EQ(platform::CloseRequested(), 0);
}

int pumped = 0;

TEST_F(InputStateTest, EveryQueryProcessesPendingMessagesFirst) {
  // Each of the six queries below must run the pump exactly once, so the count ends at 6.
  pumped = 0;
  testing_platform::Window().pump = [] {
    ++pumped;
    platform::OnKeyDown(platform::kKeyEscape, false);
  };
  // Nothing pressed Escape beforehand; the query sees 1 only because its own pump delivers the
  // press before the state is read.
  EXPECT_EQ(platform::KeyDown(platform::kKeyEscape), 1);
  platform::MouseX();
  platform::MouseY();
  platform::MouseHits(platform::kMouseLeft);
  platform::KeyHits(platform::kKeyH);
  platform::CloseRequested();
  EXPECT_EQ(pumped, 6);
}

TEST_F(InputStateTest, OutOfRangeCodesAreHarmless) {
  platform::OnKeyDown(-1, false);
  platform::OnKeyDown(100000, false);
  platform::OnMouseDown(0);
  platform::OnMouseDown(99);
  EXPECT_EQ(platform::KeyDown(100000), 0);
  EXPECT_EQ(platform::KeyHits(-1), 0);
  EXPECT_EQ(platform::MouseHits(99), 0);
}

// A press counts at once where the last drawn frame showed the pointer; one
// that came with the pointer elsewhere, and everything after it, waits for
// the next frame drawn.
TEST_F(InputStateTest, APressWaitsForAFrameDrawnWithThePointerWhereItPressed) {
  enum Step { kMove, kMoveBack, kPress, kKey, kFocus, kFrame };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicksRead;  // at the end
    int keysRead;
    // Only the sign matters to the loop below: 0 checks nothing more, a positive value draws one
    // frame and expects the click, and -1 draws one and expects none.
    int framesUntilClick;  // frames drawn after the steps before the click counts
  };
  const Case cases[] = {
      {"no frame yet: nothing to wait for", {kMove, kPress}, 1, 0, 0},
      {"pointer at rest where drawn", {kMove, kFrame, kPress}, 1, 0, 0},
      {"moved and pressed at once", {kMove, kFrame, kMove, kPress}, 0, 0, 1},
      {"moved away and back before pressing", {kMove, kFrame, kMove, kMoveBack, kPress}, 1, 0, 0},
      {"a key after a waiting press waits too", {kMove, kFrame, kMove, kPress, kKey}, 0, 0, 1},
      {"a key before it does not", {kMove, kFrame, kKey, kMove, kPress}, 0, 1, 1},
      {"a focus change after the press still clears it",
       {kMove, kFrame, kMove, kPress, kFocus}, 0, 0, -1},
      {"the frame drawn lets it through", {kMove, kFrame, kMove, kPress, kFrame}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each case must drop the last one's counts, waiting
    // events and drawn pointer position itself.
    platform::ResetInput();
    int x = 100;
    for (Step step : c.steps) {
      switch (step) {
        // x follows the pointer from 100: move, frame, move, press draws at 150 and presses at
        // 200, so the click waits. A kMoveBack before the press returns to 150, where the frame
        // was drawn, and the click counts at once.
        case kMove: platform::OnPointerMoved(x += 50, 300); break;
        case kMoveBack: platform::OnPointerMoved(x -= 50, 300); break;
        case kPress:
          platform::OnMouseDown(platform::kMouseLeft);
          platform::OnMouseUp(platform::kMouseLeft);
          break;
        case kKey: platform::OnKeyDown(platform::kKeyH, false); break;
        case kFocus: platform::OnFocusChange(); break;
        case kFrame: platform::OnFrameDrawn(); break;
      }
    }
    EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), c.clicksRead);
    EXPECT_EQ(platform::KeyHits(platform::kKeyH), c.keysRead);
    if (c.framesUntilClick < 0) {
      // Without this frame, a press still waiting would look the same as one that was cleared.
      platform::OnFrameDrawn();
      EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0) << "the focus change cleared it";
    } else if (c.framesUntilClick > 0) {
      platform::OnFrameDrawn();
      EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 1) << "the click after the frame";
      EXPECT_EQ(platform::MouseX(), x) << "the frame was drawn where it pressed";
    }
  }
}

// Two taps in one frame at two places: each waits for a frame drawn where
// it pressed, so each counts once, one frame apart.
TEST_F(InputStateTest, TwoTapsInOneFrameCountInTwoFrames) {
  platform::OnPointerMoved(10, 10);
  platform::OnFrameDrawn();
  // The first press holds back what follows it, including the move to 300, so the pointer reads
  // 200 until a frame is drawn. That frame releases the first click and the move, then the second
  // press waits in turn because the frame was drawn at 200.
  for (int x : {200, 300}) {
    platform::OnPointerMoved(x, 50);
    platform::OnMouseDown(platform::kMouseLeft);
    platform::OnMouseUp(platform::kMouseLeft);
  }
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0);
  EXPECT_EQ(platform::MouseX(), 200) << "the frame is drawn where the first tap pressed";
  platform::OnFrameDrawn();
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 1);
  EXPECT_EQ(platform::MouseX(), 300);
  platform::OnFrameDrawn();
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 1);
  // A third frame shows that nothing is left waiting and that neither tap counts twice.
  platform::OnFrameDrawn();
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0);
}

}  // namespace
