// The polled input state: what the window's messages have said so far, read
// by the program's queries. Each query first lets the pump process messages.
#include "platform/input.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "backend/input_feed.h"
#include "platform/system.h"

namespace platform {
namespace {

constexpr int kKeyCount = 256;
// Index 0 is unused, so button numbers index the arrays directly.
constexpr int kButtonCount = 4;  // 1 left, 2 right, 3 middle

// A window message kept back until the next frame has been drawn.
struct Message {
  enum class Kind { kKeyDown, kKeyUp, kMouseDown, kMouseUp, kMoved, kPlaced, kClose, kFocus };
  Kind kind;
  int a = 0;  // key, button or x
  int b = 0;  // y, or 1 for a key's auto-repeat
};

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
  // Where the last drawn frame showed the pointer; none before the first.
  bool frameDrawn = false;
  int drawnX = 0;
  int drawnY = 0;
  // From a press that waits for a frame on, the messages in their order.
  std::vector<Message> held;
};

InputState input;

// Guards the array indexes: events for other codes are dropped and queries for them give 0.
bool ValidKey(int key) { return key >= 0 && key < kKeyCount; }
bool ValidButton(int button) { return button >= 1 && button < kButtonCount; }

void ProcessMessages() { PumpEvents(); }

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


namespace {

void ApplyKeyDown(int key, bool isRepeat) {
  if (!ValidKey(key)) return;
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

void ApplyFocusChange() {
  input.keyDown.fill(false);
  input.keyHits.fill(0);
  input.keyRepeats.fill(0);
  input.buttonDown.fill(false);
  input.buttonHits.fill(0);
}

void Apply(const Message& message) {
  const int a = message.a;
  switch (message.kind) {
    case Message::Kind::kKeyDown: ApplyKeyDown(a, message.b != 0); break;
    case Message::Kind::kKeyUp:
      if (ValidKey(a)) input.keyDown[a] = false;
      break;
    case Message::Kind::kMouseDown:
      if (!ValidButton(a)) break;
      ++input.buttonHits[a];
      input.buttonDown[a] = true;
      break;
    case Message::Kind::kMouseUp:
      if (ValidButton(a)) input.buttonDown[a] = false;
      break;
    case Message::Kind::kMoved:
      ++input.pointerMoves;
      [[fallthrough]];
    case Message::Kind::kPlaced:
      input.pointerX = a;
      input.pointerY = message.b;
      break;
    case Message::Kind::kClose: ++input.closeRequests; break;
    case Message::Kind::kFocus: ApplyFocusChange(); break;
  }
}

// The menu acts on what the last drawn frame found under the pointer. A
// press that comes with the pointer where no frame has shown it yet (a tap:
// the motion and the press at once) would act on what lay under the pointer
// before; it waits until a frame has been drawn with the pointer where it
// pressed. A press where the pointer was drawn is never held.
bool PressMustWait(const Message& message) {
  return message.kind == Message::Kind::kMouseDown && input.frameDrawn &&
         (input.pointerX != input.drawnX || input.pointerY != input.drawnY);
}

// Everything after a waiting press waits with it, so that the order of the
// window's messages (a focus change after the press clears it) holds.
void Feed(const Message& message) {
  if (input.held.empty() && !PressMustWait(message)) {
    Apply(message);
    return;
  }
  input.held.push_back(message);
}

}  // namespace

void OnKeyDown(int key, bool isRepeat) {
  Feed({Message::Kind::kKeyDown, key, isRepeat ? 1 : 0});
}
void OnKeyUp(int key) { Feed({Message::Kind::kKeyUp, key}); }
void OnMouseDown(int button) { Feed({Message::Kind::kMouseDown, button}); }
void OnMouseUp(int button) { Feed({Message::Kind::kMouseUp, button}); }
void OnPointerMoved(int x, int y) { Feed({Message::Kind::kMoved, x, y}); }
void OnPointerPlaced(int x, int y) { Feed({Message::Kind::kPlaced, x, y}); }
void OnCloseRequest() { Feed({Message::Kind::kClose}); }
void OnFocusChange() { Feed({Message::Kind::kFocus}); }

// The held messages go through in their order; a later press among them that
// again finds the pointer where this frame did not draw it waits once more.
void OnFrameDrawn() {
  input.frameDrawn = true;
  input.drawnX = input.pointerX;
  input.drawnY = input.pointerY;
  std::vector<Message> held = std::exchange(input.held, {});
  for (const Message& message : held) Feed(message);
}

void ResetInput() { input = InputState{}; }

}  // namespace platform
