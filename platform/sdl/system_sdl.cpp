// The system hooks the program installs at start: the system's monotonic
// clock and sleeps, SDL's address opening and message boxes (for a failed
// start-up and for a failure the menu lives through), the system's process
// start, and the window's teardown at the end.
#include "sdl/system_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "core/failure_box.h"
#include "sdl/failure_box_sdl.h"
#include "sdl/sdl_window.h"
#include "core/spawn.h"
#include "core/system_host.h"

namespace platform {
namespace {

void SleepWithSdl(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

std::string OpenUrlWithSdl(const std::string& url) {
  std::string missing = MissingAddressOpener();
  if (!missing.empty()) return missing;
  if (SDL_OpenURL(url.c_str()) == 0) return {};
  return "the desktop has no program to open it";
}

[[noreturn]] void EndWithSdl(int exitCode) {
  CloseWindow();
  SDL_Quit();
  std::fflush(nullptr);
  std::exit(exitCode);
}

// With no display there is nowhere to show a box; standard error already
// has the line.
void ShowFailureWithSdl(const std::string& message) {
  if (!DisplayDriver()) return;
  PrepareForFailureBox();
  // A start that failed after the window opened leaves it empty and black:
  // the box stands alone rather than in front of it.
  if (SDL_Window* window = CurrentWindow()) SDL_HideWindow(window);
  // SDL's X11 box breaks lines only at newlines: a long reason (every back
  // end tried, and why) would make it wider than the screen, both ends cut
  // off. Its font is narrower than the built-in one, so lines broken for the
  // program's own box fit it too.
  const std::string lines = BreakIntoLines(message, FailureTextWidthOnScreen());
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppTitle().c_str(), lines.c_str(),
                               nullptr) == 0)
    return;
  // SDL's X11 box needs the X server's core fonts (else zenity); where it
  // cannot be shown, the program shows the failure itself.
  ShowOwnFailureBox(AppTitle(), message);
}

// The menu stays up behind the box, as it was, and the box belongs to it.
void ShowErrorWithSdl(const std::string& message) {
  if (!DisplayDriver()) return;
  const std::string lines = BreakIntoLines(message, FailureTextWidthOnScreen());
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppTitle().c_str(), lines.c_str(),
                               CurrentWindow()) == 0)
    return;
  ShowOwnFailureBox(AppTitle(), message);
}

}  // namespace

SystemHooks SdlSystemHooks() {
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SystemHooks hooks;
  hooks.nowMs = MonotonicNowMs;
  hooks.sleepMs = SleepWithSdl;
  hooks.sleepUntilMs = SleepUntilMonotonicMs;
  hooks.openUrl = OpenUrlWithSdl;
  hooks.spawn = SpawnDetached;
  hooks.endProgram = EndWithSdl;
  hooks.showFailure = ShowFailureWithSdl;
  hooks.showError = ShowErrorWithSdl;
  return hooks;
}

}  // namespace platform
