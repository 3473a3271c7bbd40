// Gamepads merged into the polled key state (input.h). The event pump reports
// each pad's buttons and left stick here, and this turns them into presses,
// releases and repeats of the kPad codes. A control is down while any pad
// holds it through any of its sources (the D-pad or the stick, for a
// direction); pressing it on a second pad while another holds it adds nothing,
// as with a key. Plain values and the program's clock: tests need no pad.
#pragma once

namespace platform {

// The stick points a way once it is pushed past kPadStickPress along that
// axis, and lets go once it is back inside kPadStickRelease: the dead zone,
// with a margin so that a stick resting near the line does not chatter.
// Full deflection is 32767.
constexpr int kPadStickPress = 16000;
constexpr int kPadStickRelease = 12000;
// A held direction repeats after kPadRepeatDelayMs, then every kPadRepeatIntervalMs.
constexpr int kPadRepeatDelayMs = 400;
constexpr int kPadRepeatIntervalMs = 100;

// `pad` is any number that names one pad while it is connected; `code` is one
// of the kPad codes (input.h), other codes are ignored.
void OnPadButton(int pad, int code, bool down);
// `axis` 0 is the left stick's horizontal axis (right positive), 1 its
// vertical axis (down positive); `value` from -32768 to 32767.
void OnPadStick(int pad, int axis, int value);
// The pad was pulled out: whatever it held is let go.
void OnPadRemoved(int pad);
// Adds the repeats that are due by the clock (system.h) for held directions.
void UpdatePadRepeats();
// Forgets what every pad holds, without releasing anything: for when the key
// state has been cleared as a whole (focus change, new window).
void ResetPads();

}  // namespace platform
