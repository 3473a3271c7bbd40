// Frame pacing: deadlines 16, 17, 17 ms apart, no catching up after a late frame.
#include <gtest/gtest.h>

#include "rules/pacing.h"

namespace {

TEST(FramePacerTest, OnTimeFramesFollowTheSixteenSeventeenSeventeenSchedule) {
  platform::FramePacer pacer(1000);
  std::uint64_t now = 1000;
  const std::uint64_t expectedGaps[] = {16, 17, 17};
  for (int frame = 0; frame < 600; ++frame) {
    const std::uint64_t before = pacer.Deadline();
    now += 2;  // a frame's work takes 2 ms
    const std::uint32_t wait = pacer.WaitForNextFrame(now);
    EXPECT_EQ(pacer.Deadline() - before, expectedGaps[frame % 3]) << frame;
    EXPECT_EQ(now + wait, pacer.Deadline());
    now += wait;
  }
  EXPECT_EQ(now, 1000u + 600u / 3u * 50u);  // exactly 60 frames a second
}

TEST(FramePacerTest, LateFrameRestartsTheScheduleFromNow) {
  platform::FramePacer pacer(0);
  EXPECT_EQ(pacer.WaitForNextFrame(5), 11u);    // deadline 16
  EXPECT_EQ(pacer.WaitForNextFrame(100), 0u);   // deadline 33 missed
  EXPECT_EQ(pacer.Deadline(), 100u);
  EXPECT_EQ(pacer.WaitForNextFrame(101), 16u);  // 117: not several frames back to back
  EXPECT_EQ(pacer.WaitForNextFrame(117), 16u);  // 133: the schedule goes on from 100
}

TEST(FramePacerTest, FrameEndingExactlyOnItsDeadlineWaitsNothing) {
  platform::FramePacer pacer(0);
  EXPECT_EQ(pacer.WaitForNextFrame(16), 0u);
  EXPECT_EQ(pacer.Deadline(), 16u);
  EXPECT_EQ(pacer.WaitForNextFrame(16), 17u);
}

}  // namespace
