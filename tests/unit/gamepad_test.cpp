// Gamepads merged into the key state: presses, releases and repeats of the pad
// codes from several pads' buttons and sticks, the stick's dead zone, pads
// pulled out while they hold something, and the new keys with their repeats.
#include "core/gamepad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "backend/input_feed.h"
#include "backend/system_hooks.h"
#include "window_double.h"
#include "platform/input.h"

namespace {

// Feeds made-up button, stick and removal events to the pad layer and reads the outcome through
// the key queries. KeyHits and KeyRepeats hand out a count and clear it, so a second read shows
// just what came since; KeyDown tells the present state. Time is this counter, which the nowMs
// hook returns, so no case really sleeps. Held directions repeat when UpdatePadRepeats runs, which
// Wait does for each millisecond. The last two tests stand outside the fixture and check the key
// tables and the keyboard and mouse entry points.
std::uint64_t clockMs = 0;

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clockMs = 1000;
    platform::SystemHooks hooks;
    hooks.nowMs = [] { return clockMs; };
    platform::SetSystemHooks(hooks);
    testing_platform::Window().pump = nullptr;
    platform::ResetInput();
    platform::ResetPads();
  }
  void TearDown() override {
    platform::ResetPads();
    platform::ResetInput();
    platform::SetSystemHooks(platform::SystemHooks{});
  }

  // Lets time pass as the event pump would, a millisecond at a time.
  static void Wait(int ms) {
    // Moving the clock in one jump would give a single update, and with it at most one repeat; the
    // stall case below does that on purpose.
    for (int i = 0; i < ms; ++i) {
      ++clockMs;
      platform::UpdatePadRepeats();
    }
  }
};

// The largest value of a signed 16-bit axis. The smallest lies one further out, at -32768, which
// the "up" case writes as -kFull - 1.
constexpr int kFull = 32767;

TEST_F(GamepadTest, ButtonsOfSeveralPadsMergeLikeOneKey) {
  // The first argument tells the pads apart; 7 and 9 are simply two different ones.
  platform::OnPadButton(7, platform::kPadA, true);
  EXPECT_EQ(platform::KeyHits(platform::kPadA), 1);
  EXPECT_EQ(platform::KeyDown(platform::kPadA), 1);

  // A second pad joins in: still held, no new press; down until the last lets go.
  platform::OnPadButton(9, platform::kPadA, true);
  platform::OnPadButton(7, platform::kPadA, false);
  // The first press was already read above, so 0 means that the second pad's press added nothing.
  EXPECT_EQ(platform::KeyHits(platform::kPadA), 0);
  EXPECT_EQ(platform::KeyDown(platform::kPadA), 1);
  platform::OnPadButton(9, platform::kPadA, false);
  EXPECT_EQ(platform::KeyDown(platform::kPadA), 0);

  // Presses on two pads one after the other both count.
  platform::OnPadButton(7, platform::kPadB, true);
  // Pad 7 must let go before pad 9 presses: overlapping, the two would merge into one press, as
  // with A above.
  platform::OnPadButton(7, platform::kPadB, false);
  platform::OnPadButton(9, platform::kPadB, true);
  platform::OnPadButton(9, platform::kPadB, false);
  EXPECT_EQ(platform::KeyHits(platform::kPadB), 2);

  platform::OnPadButton(7, platform::kKeyH, true);  // not a pad code
  EXPECT_EQ(platform::KeyHits(platform::kKeyH), 0);
}

TEST_F(GamepadTest, StickPointsOneWayOutsideItsDeadZone) {
  struct Case {
    const char* what;
    int x, y;
    int expected;  // the one direction held, or 0
  };
  const Case cases[] = {
      {"centred", 0, 0, 0},
      {"inside the dead zone", platform::kPadStickPress - 1, -(platform::kPadStickPress - 1), 0},
      {"just past it, down", 0, platform::kPadStickPress, platform::kPadDown},
      {"up", 0, -kFull - 1, platform::kPadUp},
      {"left", -kFull, 0, platform::kPadLeft},
      {"right", kFull, 0, platform::kPadRight},
      {"mostly down and a little right", 20000, 25000, platform::kPadDown},
      {"mostly left and a little up", -25000, -20000, platform::kPadLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The axis pushed further reports first, as a clean push would.
    const bool verticalFirst = std::abs(c.y) >= std::abs(c.x);
    // Axis 0 is x and axis 1 is y, with positive y pointing down.
    platform::OnPadStick(1, verticalFirst ? 1 : 0, verticalFirst ? c.y : c.x);
    platform::OnPadStick(1, verticalFirst ? 0 : 1, verticalFirst ? c.x : c.y);
    // Relies on the four direction codes being consecutive, from up to right. Checking all of them
    // also shows that no second direction is held.
    for (int code = platform::kPadUp; code <= platform::kPadRight; ++code) {
      EXPECT_EQ(platform::KeyDown(code), code == c.expected ? 1 : 0) << "code " << code;
    }
    // Centres both axes so that the next case does not start with a direction already taken.
    platform::OnPadStick(1, 0, 0);
    platform::OnPadStick(1, 1, 0);
  }
}

TEST_F(GamepadTest, StickLetsGoOnlyInsideTheReleaseLine) {
  platform::OnPadStick(3, 1, platform::kPadStickPress);
  EXPECT_EQ(platform::KeyHits(platform::kPadDown), 1);
  // Wavering between the two lines neither lets go nor presses again.
  for (int value :
       {platform::kPadStickRelease, platform::kPadStickPress + 500, platform::kPadStickRelease}) {
    // A value exactly on the release line still holds; letting go takes one less, as the end of
    // this test shows.
    platform::OnPadStick(3, 1, value);
    EXPECT_EQ(platform::KeyDown(platform::kPadDown), 1) << value;
  }
  // Rolling sideways keeps the way taken while it is still pushed that way.
  platform::OnPadStick(3, 0, kFull);
  EXPECT_EQ(platform::KeyDown(platform::kPadDown), 1);
  EXPECT_EQ(platform::KeyDown(platform::kPadRight), 0);
  // The x axis is still at full, so right takes over on this very report, without a new report of
  // x.
  platform::OnPadStick(3, 1, platform::kPadStickRelease - 1);
  EXPECT_EQ(platform::KeyDown(platform::kPadDown), 0);
  EXPECT_EQ(platform::KeyDown(platform::kPadRight), 1);
  // The press of down was read at the start, so 0 here shows that wavering never pressed it again.
  EXPECT_EQ(platform::KeyHits(platform::kPadDown), 0);
  EXPECT_EQ(platform::KeyHits(platform::kPadRight), 1);
}

TEST_F(GamepadTest, DpadAndStickAreTwoSourcesOfOneDirection) {
  platform::OnPadButton(1, platform::kPadUp, true);
  platform::OnPadStick(1, 1, -kFull);
  platform::OnPadButton(1, platform::kPadUp, false);
  EXPECT_EQ(platform::KeyDown(platform::kPadUp), 1) << "the stick still holds it";
  platform::OnPadStick(1, 1, 0);
  EXPECT_EQ(platform::KeyDown(platform::kPadUp), 0);
  // The stick joined while the d-pad already held up, so the two sources together make one press.
  EXPECT_EQ(platform::KeyHits(platform::kPadUp), 1);
}

TEST_F(GamepadTest, HeldDirectionsRepeatAfterADelayThenSteadily) {
  platform::OnPadButton(1, platform::kPadDown, true);
  platform::OnPadButton(1, platform::kPadA, true);
  // Stops one millisecond short of the delay, so the next step tests its exact edge.
  Wait(platform::kPadRepeatDelayMs - 1);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 0);
  Wait(1);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 1);
  // The first repeat has just come, so three more intervals bring three more. The earlier read
  // cleared the count, which is why 3 is expected and not 4.
  Wait(3 * platform::kPadRepeatIntervalMs);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 3);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadA), 0) << "buttons do not repeat";
  EXPECT_EQ(platform::KeyHits(platform::kPadDown), 1);

  // After a stall one repeat is due, not a burst.
  clockMs += 800;
  // The first update gives the one overdue repeat and sets the next one after the present time, so
  // the second update at the same moment adds none.
  platform::UpdatePadRepeats();
  platform::UpdatePadRepeats();
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 1);

  platform::OnPadButton(1, platform::kPadDown, false);
  Wait(2 * platform::kPadRepeatDelayMs);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 0);
}

TEST_F(GamepadTest, PadPulledOutLetsGoOfWhatItHeld) {
  platform::OnPadButton(4, platform::kPadBack, true);
  platform::OnPadStick(4, 0, -kFull);
  platform::OnPadButton(5, platform::kPadLeft, true);
  // Pad 4 holds back by button and left by stick, and its removal must release both kinds of hold.
  platform::OnPadRemoved(4);
  EXPECT_EQ(platform::KeyDown(platform::kPadBack), 0);
  EXPECT_EQ(platform::KeyDown(platform::kPadLeft), 1) << "the other pad still holds it";
  // Left was held without a break by pad 5, so its repeats go on after the other pad is gone.
  Wait(platform::kPadRepeatDelayMs);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadLeft), 1);
  platform::OnPadRemoved(5);
  EXPECT_EQ(platform::KeyDown(platform::kPadLeft), 0);
}

TEST_F(GamepadTest, BackHeldIsTimedFromItsPress) {
  platform::OnPadButton(1, platform::kPadBack, true);
  // Moves the clock without any update: the held time comes from the clock and the moment of the
  // press, not from counting updates.
  clockMs += 999;
  EXPECT_EQ(platform::KeyHeldMs(platform::kPadBack), 999);
  platform::OnPadButton(2, platform::kPadBack, true);  // a second pad does not restart it
  clockMs += 1;
  EXPECT_EQ(platform::KeyHeldMs(platform::kPadBack), 1000);
  platform::OnPadButton(1, platform::kPadBack, false);
  platform::OnPadButton(2, platform::kPadBack, false);
  EXPECT_EQ(platform::KeyHeldMs(platform::kPadBack), 0);
}

TEST_F(GamepadTest, FocusChangeForgetsWhatThePadsHeld) {
  platform::OnPadButton(1, platform::kPadDown, true);
  platform::OnFocusChange();
  platform::ResetPads();
  Wait(2 * platform::kPadRepeatDelayMs);
  EXPECT_EQ(platform::KeyDown(platform::kPadDown), 0);
  EXPECT_EQ(platform::KeyRepeats(platform::kPadDown), 0);
  // The release that follows changes nothing; the next press counts.
  platform::OnPadButton(1, platform::kPadDown, false);
  platform::OnPadButton(1, platform::kPadDown, true);
  // The press before the focus change was never read. A count of 1 and not 2 shows that it was
  // forgotten along with the hold.
  EXPECT_EQ(platform::KeyHits(platform::kPadDown), 1);
}

TEST(InputStateRepeats, KeyRepeatsCountOnlyWhileHeldAndMouseMovesCount) {
  testing_platform::Window().pump = nullptr;
  platform::ResetInput();
  platform::OnKeyDown(platform::kKeyDown, false);
  platform::OnKeyDown(platform::kKeyDown, true);
  platform::OnKeyDown(platform::kKeyDown, true);
  EXPECT_EQ(platform::KeyHits(platform::kKeyDown), 1);
  EXPECT_EQ(platform::KeyRepeats(platform::kKeyDown), 2);
  EXPECT_EQ(platform::KeyRepeats(platform::kKeyDown), 0);
  platform::OnKeyUp(platform::kKeyDown);
  // A repeat whose press came before the focus starts the hold but is no press.
  platform::OnKeyDown(platform::kKeyDown, true);
  EXPECT_EQ(platform::KeyHits(platform::kKeyDown), 0);
  EXPECT_EQ(platform::KeyRepeats(platform::kKeyDown), 0);
  EXPECT_EQ(platform::KeyDown(platform::kKeyDown), 1);

  EXPECT_EQ(platform::MouseMoves(), 0);
  platform::OnPointerMoved(5, 6);
  platform::OnPointerMoved(7, 8);
  EXPECT_EQ(platform::MouseMoves(), 2);
  EXPECT_EQ(platform::MouseMoves(), 0);
  platform::ResetInput();
}

}  // namespace
