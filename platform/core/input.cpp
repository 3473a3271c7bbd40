// The polled input state: what the window's messages have said so far, read
// by the program's queries. Each query first lets the pump process messages.
#include "platform/input.h"

#include <array>
#include <cstdint>

#include "platform/backend/input_feed.h"
#include "platform/system.h"

namespace platform {
namespace {

constexpr int kKeyCount = 256;
// Index 0 is unused, so button numbers index the arrays directly.
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle

// The down flags hold until an event changes them, while the counters add up until a query takes
// them.
struct InputState {
  std::array<bool, kKeyCount> keyDown{};
  std::array<int, kKeyCount> keyHits{};
  std::array<int, kKeyCount> keyRepeats{};
  std::array<std::uint64_t, kKeyCount> keyDownSinceMs{};
  std::array<bool, kButtonCount> buttonDown{};
  std::array<int, kButtonCount> buttonHits{};
  int pointerX = 0;
  int pointerY = 0;
  int pointerMoves = 0;
  int closeRequests = 0;
  void (*pump)() = nullptr;
};

InputState input;

// Guards the array indexes: events for other codes are dropped and queries for them give 0.
bool ValidKey(int key) { return key >= 0 && key < kKeyCount; }
bool ValidButton(int button) { return button >= 1 && button < kButtonCount; }

void ProcessMessages() {
  if (input.pump) input.pump();
}

// Reading clears the count: after three hits the first call returns 3 and the next 0.
int TakeCount(int& count) {
  const int taken = count;
  count = 0;
  return taken;
}

}  // namespace

int KeyDown(int key) {
  ProcessMessages();
  return ValidKey(key) && input.keyDown[key] ? 1 : 0;
}

// A key pressed and released between two polls still counts here, although KeyDown then gives 0.
int KeyHits(int key) {
  ProcessMessages();
  return ValidKey(key) ? TakeCount(input.keyHits[key]) : 0;
}

int KeyRepeats(int key) {
  ProcessMessages();
  return ValidKey(key) ? TakeCount(input.keyRepeats[key]) : 0;
}

// Measured from the start of the hold; repeats do not restart it.
int KeyHeldMs(int key) {
  ProcessMessages();
  if (!ValidKey(key) || !input.keyDown[key]) return 0;
  return static_cast<int>(NowMs() - input.keyDownSinceMs[key]);
}

int MouseHits(int button) {
  ProcessMessages();
  return ValidButton(button) ? TakeCount(input.buttonHits[button]) : 0;
}

int MouseX() {
  ProcessMessages();
  return input.pointerX;
}

int MouseY() {
  ProcessMessages();
  return input.pointerY;
}

int MouseMoves() {
  ProcessMessages();
  return TakeCount(input.pointerMoves);
}

// Several pending requests collapse into one answer: 1 once, then 0 until another arrives.
int CloseRequested() {
  ProcessMessages();
  return input.closeRequests > 0 ? (input.closeRequests = 0, 1) : 0;
}

void SetEventPump(void (*pump)()) { input.pump = pump; }

void OnKeyDown(int key, bool isRepeat) {
  if (!ValidKey(key)) return;
  // While the key is down, a second plain press is ignored. One press followed by two repeats
  // gives 1 hit and 2 repeats.
  if (input.keyDown[key]) {
    if (isRepeat) ++input.keyRepeats[key];
    return;
  }
  // A repeat whose press went unseen (it came before the focus did) starts
  // the hold without counting as a press.
  if (!isRepeat) ++input.keyHits[key];
  input.keyDown[key] = true;
  input.keyDownSinceMs[key] = NowMs();
}

// Only the down flag is cleared, so hits and repeats not yet read survive the release.
void OnKeyUp(int key) {
  if (ValidKey(key)) input.keyDown[key] = false;
}

void OnMouseDown(int button) {
  if (!ValidButton(button)) return;
  ++input.buttonHits[button];
  input.buttonDown[button] = true;
}

void OnMouseUp(int button) {
  if (ValidButton(button)) input.buttonDown[button] = false;
}

void OnPointerMoved(int x, int y) {
  input.pointerX = x;
  input.pointerY = y;
  ++input.pointerMoves;
}

// Sets the position without counting a move, so MouseMoves does not report it.
void OnPointerPlaced(int x, int y) {
  input.pointerX = x;
  input.pointerY = y;
}

void OnCloseRequest() { ++input.closeRequests; }

// Unread hits are dropped along with the held keys and buttons. The pointer position, its move
// count and close requests are kept.
void OnFocusChange() {
  input.keyDown.fill(false);
  input.keyHits.fill(0);
  input.keyRepeats.fill(0);
  input.buttonDown.fill(false);
  input.buttonHits.fill(0);
}

void ResetInput() {
  // The pump is saved first because assigning a fresh state would clear it, and queries would then
  // stop processing messages.
  void (*pump)() = input.pump;
  input = InputState{};
  input.pump = pump;
}

}  // namespace platform
