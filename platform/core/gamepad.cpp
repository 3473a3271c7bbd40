// Every pad's controls, merged into the key state: per pad what it holds, and
// per control whether any pad holds it and when it repeats next.
#include "core/gamepad.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backend/input_feed.h"
#include "platform/input.h"
#include "platform/system.h"

namespace platform {
namespace {

constexpr int kFirstCode = kPadUp;
constexpr int kLastCode = kPadBack;
constexpr int kCodeCount = kLastCode - kFirstCode + 1;

struct Pad {
  int id = 0;
  std::array<bool, kCodeCount> buttons{};
  int stickX = 0;
  int stickY = 0;
  int stickDirection = 0;  // a kPad direction code, or 0 inside the dead zone
};

struct PadState {
  std::vector<Pad> pads;
  std::array<bool, kCodeCount> down{};
  std::array<std::uint64_t, kCodeCount> nextRepeatMs{};
};

PadState padState;

bool IsPadCode(int code) { return code >= kFirstCode && code <= kLastCode; }
int Slot(int code) { return code - kFirstCode; }

Pad& FindOrAddPad(int id) {
  for (Pad& pad : padState.pads) {
    if (pad.id == id) return pad;
  }
  padState.pads.push_back(Pad{});
  padState.pads.back().id = id;
  return padState.pads.back();
}

bool AnyPadHolds(int code) {
  return std::any_of(padState.pads.begin(), padState.pads.end(), [code](const Pad& pad) {
    return pad.buttons[Slot(code)] || pad.stickDirection == code;
  });
}

// Tells the key state when a control goes down for the first pad or up for
// the last one.
void Refresh(int code) {
  const bool held = AnyPadHolds(code);
  if (held == padState.down[Slot(code)]) return;
  padState.down[Slot(code)] = held;
  if (held) {
    OnKeyDown(code, false);
    padState.nextRepeatMs[Slot(code)] = NowMs() + kPadRepeatDelayMs;
  } else {
    OnKeyUp(code);
  }
}

void RefreshDirections() {
  for (int code = kPadUp; code <= kPadRight; ++code) Refresh(code);
}

// How far the stick is pushed the way of a direction code (negative: the
// other way).
int PushedToward(const Pad& pad, int direction) {
  switch (direction) {
    case kPadUp: return -pad.stickY;
    case kPadDown: return pad.stickY;
    case kPadLeft: return -pad.stickX;
    case kPadRight: return pad.stickX;
    default: return 0;
  }
}

// One way at a time: the axis pushed further wins, and a way once taken is
// kept until the stick comes back inside the release line.
int StickDirection(const Pad& pad) {
  if (pad.stickDirection != 0 && PushedToward(pad, pad.stickDirection) >= kPadStickRelease) {
    return pad.stickDirection;
  }
  const int across = std::abs(pad.stickX);
  const int along = std::abs(pad.stickY);
  if (std::max(across, along) < kPadStickPress) return 0;
  if (along >= across) return pad.stickY < 0 ? kPadUp : kPadDown;
  return pad.stickX < 0 ? kPadLeft : kPadRight;
}

}  // namespace

void OnPadButton(int pad, int code, bool down) {
  if (!IsPadCode(code)) return;
  FindOrAddPad(pad).buttons[Slot(code)] = down;
  Refresh(code);
}

void OnPadStick(int pad, int axis, int value) {
  Pad& state = FindOrAddPad(pad);
  if (axis == 0) {
    state.stickX = value;
  } else if (axis == 1) {
    state.stickY = value;
  } else {
    return;
  }
  state.stickDirection = StickDirection(state);
  RefreshDirections();
}

void OnPadRemoved(int pad) {
  auto& pads = padState.pads;
  pads.erase(std::remove_if(pads.begin(), pads.end(), [pad](const Pad& p) { return p.id == pad; }),
             pads.end());
  for (int code = kFirstCode; code <= kLastCode; ++code) Refresh(code);
}

// After a stall (the waiting box sleeps 800 ms) one repeat is due, not a burst.
void UpdatePadRepeats() {
  const std::uint64_t now = NowMs();
  for (int code = kPadUp; code <= kPadRight; ++code) {
    std::uint64_t& next = padState.nextRepeatMs[Slot(code)];
    if (!padState.down[Slot(code)] || now < next) continue;
    OnKeyDown(code, true);
    next += kPadRepeatIntervalMs;
    if (next <= now) next = now + kPadRepeatIntervalMs;
  }
}

void ResetPads() {
  for (Pad& pad : padState.pads) {
    pad.buttons.fill(false);
    pad.stickDirection = 0;
  }
  padState.down.fill(false);
}

}  // namespace platform
