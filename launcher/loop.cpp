// The frame loop: exit test, input, the screen, the pointer pixel, pacing.
#include <optional>

#include "menu.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"

namespace {

// What a frame shows follows from the selection and the pointer alone (the
// hover tints and the pointer pixel come from the pointer). A pass whose
// frame would equal the one on screen still runs the input step and the whole
// screen, so the hover state is recomputed, but as an unchanged frame: nothing
// is drawn, the frame is paced and not presented, and an untouched menu costs
// next to nothing.
struct ScreenKey {
  GameButtonRef selected;
  int pointerX = 0;
  int pointerY = 0;
  bool operator==(const ScreenKey&) const = default;
};

}  // namespace

void RunMenu() {
  std::optional<ScreenKey> onScreen;
  for (;;) {
    if (platform::KeyDown(platform::kKeyEscape)) break;
    if (platform::CloseRequested()) break;
    MenuInputStep();
    platform::SleepMs(1);
    const ScreenKey before{selectedGame, platform::MouseX(), platform::MouseY()};
    const bool sameAsShown = onScreen == before;
    if (sameAsShown) platform::BeginUnchangedFrame();
    DrawMenuScreen();
    const ScreenKey after{selectedGame, platform::MouseX(), platform::MouseY()};
    platform::DrawPicture(imgMousePixel, static_cast<float>(after.pointerX),
                          static_cast<float>(after.pointerY), 0);
    if (sameAsShown) {
      platform::PaceFrame();
      continue;
    }
    // A pointer that moved while the screen was being drawn may have left
    // tints for an older position: such a frame is drawn again next pass.
    onScreen = before == after ? std::optional<ScreenKey>(after) : std::nullopt;
    platform::PaceAndPresent();
  }
}
