// The polled input state that the window's messages build.
#include <gtest/gtest.h>

#include "platform/backend/input_feed.h"
#include "platform/input.h"

namespace {

// Feeds key, button, pointer and close events straight into the input state through the On...
// calls, then checks what the polling queries report. That state and the event pump outlive a
// case, so both are reset before and after each one. Reading a hit count or a close request also
// empties it, so the order of queries within a case matters.
class InputStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetEventPump(nullptr);
    platform::ResetInput();
  }
  void TearDown() override {
    platform::SetEventPump(nullptr);
    platform::ResetInput();
  }
};

TEST_F(InputStateTest, PressCountsAreReadOnceAndIgnoreAutoRepeat) {
  platform::OnKeyDown(platform::kKeyH, false);
  // The second argument marks an auto-repeat, so of these three calls only the first adds to the
  // count.
  platform::OnKeyDown(platform::kKeyH, true);
  platform::OnKeyDown(platform::kKeyH, true);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 1);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 0);
  // Reading the hits leaves the held state alone: the key stays down until OnKeyUp.
  EXPECT_EQ(platform::KeyDown(platform::kKeyH), 1);
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  platform::OnKeyUp(platform::kKeyH);
  platform::OnKeyDown(platform::kKeyH, false);
  // Both presses since the last read are kept, so the count is a sum and not a flag.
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
  // Escape is still held here, without an OnKeyUp, and the H and left button presses are unread,
  // so held state and pending counts must both go.
  EXPECT_EQ(platform::KeyDown(platform::kKeyEscape), 0);
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 0);
  EXPECT_EQ(platform::MouseHits(platform::kMouseLeft), 0);
  EXPECT_EQ(platform::MouseX(), 321);
  EXPECT_EQ(platform::MouseY(), 123);
}

TEST_F(InputStateTest, PointerStartsAtOriginAndMayLeaveTheWindow) {
  EXPECT_EQ(platform::MouseX(), 0);
  EXPECT_EQ(platform::MouseY(), 0);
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

// Lives outside the test because the pump lambda captures nothing and can reach only variables
// with static storage.
int pumped = 0;

TEST_F(InputStateTest, EveryQueryProcessesPendingMessagesFirst) {
  pumped = 0;
  platform::SetEventPump([] {
    ++pumped;
    platform::OnKeyDown(platform::kKeyEscape, false);
  });
  // The press is fed by the pump itself, so this reads 1 only if the pump runs before the key
  // state is looked up.
  EXPECT_EQ(platform::KeyDown(platform::kKeyEscape), 1);
  platform::MouseX();
  platform::MouseY();
  platform::MouseHits(platform::kMouseLeft);
  platform::KeyHits(platform::kKeyH);
  platform::CloseRequested();
  // One KeyDown and the five calls after it, each pumping exactly once.
  EXPECT_EQ(pumped, 6);
}

TEST_F(InputStateTest, OutOfRangeCodesAreHarmless) {
  platform::OnKeyDown(-1, false);
  platform::OnKeyDown(100000, false);
  platform::OnMouseDown(0);
  platform::OnMouseDown(99);
  // Bad codes go in on both sides: feeding must drop them, and querying must answer 0.
  EXPECT_EQ(platform::KeyDown(100000), 0);
  EXPECT_EQ(platform::KeyHits(-1), 0);
  EXPECT_EQ(platform::MouseHits(99), 0);
}

}  // namespace
