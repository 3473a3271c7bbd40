// The frame loop: exit test, input, the screen, the pointer pixel, pacing.
// The whole screen is issued every pass; the platform draws and shows only
// what differs from the frame on the screen, so an untouched menu costs next
// to nothing.
#include "menu.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

// Holding the pad's Back button this long ends the menu, as Esc does.
constexpr int kPadQuitHoldMs = 1000;

}  // namespace

void ShowMenuFrame() {
  DrawMenuScreen();
  platform::DrawPicture(imgMousePixel, static_cast<float>(platform::MouseX()),
                        static_cast<float>(platform::MouseY()), 0);
  platform::PaceAndPresent();
}

void RunMenu() {
  for (;;) {
    if (platform::KeyDown(platform::kKeyEscape)) break;
    if (platform::CloseRequested()) break;
    if (platform::KeyHeldMs(platform::kPadBack) >= kPadQuitHoldMs) break;
    MenuInputStep();
    platform::SleepMs(1);
    ShowMenuFrame();
  }
}
