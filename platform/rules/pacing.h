// Frame pacing at 60 Hz as deadlines 16, 17, 17 ms apart (50 ms per three
// frames), the first counted from the moment the window opened. Pure
// arithmetic over a time that the caller supplies.
#pragma once

#include <cstdint>

namespace platform {

class FramePacer {
 public:
  constexpr explicit FramePacer(std::uint64_t startMs = 0) : deadline_(startMs) {}

  // Advances to the next frame's deadline and returns how many milliseconds to
  // sleep before presenting. A deadline already passed costs no sleep and
  // restarts the schedule from now: late frames are never caught up.
  std::uint32_t WaitForNextFrame(std::uint64_t nowMs) {
    deadline_ += kFrameMs;
    remainder_ += kRemainderStep;
    if (remainder_ >= kRemainderLimit) {
      remainder_ -= kRemainderLimit;
      deadline_ += 1;
    }
    if (deadline_ > nowMs) return static_cast<std::uint32_t>(deadline_ - nowMs);
    deadline_ = nowMs;
    return 0;
  }

  std::uint64_t Deadline() const { return deadline_; }

 private:
  // 1000 / 60 = 16 remainder 40 out of 60.
  static constexpr std::uint64_t kFrameMs = 16;
  static constexpr int kRemainderStep = 40;
  static constexpr int kRemainderLimit = 60;
  std::uint64_t deadline_;
  int remainder_ = 0;
};

}  // namespace platform
