#include "platform/sdl/system_sdl.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_window.h"
#include "platform/spawn.h"

namespace platform {
namespace {

std::uint64_t NowFromSdl() { return SDL_GetTicks64(); }

void SleepWithSdl(int ms) {
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

// Whether a handler was found is not known here, and the program does not ask.
void OpenUrlWithSdl(const std::string& url) { SDL_OpenURL(url.c_str()); }

[[noreturn]] void EndWithSdl(int exitCode) {
  CloseWindow();
  SDL_Quit();
  std::fflush(nullptr);
  std::exit(exitCode);
}

// With no display there is nowhere to show a box; standard error already
// has the line. SDL turns SIGINT and SIGTERM into quit events that nobody
// reads while the box waits, so they get their default action back: a
// failed start can still be interrupted.
void ShowFailureWithSdl(const std::string& message) {
  if (!DisplayDriver()) return;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppTitle().c_str(), message.c_str(),
                           CurrentWindow());
}

}  // namespace

SystemHooks SdlSystemHooks() {
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SystemHooks hooks;
  hooks.nowMs = NowFromSdl;
  hooks.sleepMs = SleepWithSdl;
  hooks.openUrl = OpenUrlWithSdl;
  hooks.spawn = SpawnDetached;
  hooks.endProgram = EndWithSdl;
  hooks.showFailure = ShowFailureWithSdl;
  return hooks;
}

}  // namespace platform
