// The system hooks the program installs at start: the monotonic clock and
// sleeps, SDL's address opening and message box, posix_spawn, and the
// window's teardown at the end.
#include "platform/sdl/system_sdl.h"

#include <SDL.h>

#include <pthread.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/failure_box_sdl.h"
#include "platform/sdl/sdl_window.h"
#include "platform/core/spawn.h"

namespace platform {
namespace {

// The clock and the deadline sleep share the monotonic clock, so a frame
// sleeps until its deadline to the microsecond rather than for whole
// milliseconds counted from a reading that may be nearly one old.
std::uint64_t NowFromMonotonicClock() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void SleepUntilOnMonotonicClock(std::uint64_t deadlineMs) {
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(deadlineMs / 1000u);
  deadline.tv_nsec = static_cast<long>(deadlineMs % 1000u) * 1000000L;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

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

pid_t boxOwner = 0;

// Runs in every child forked while the failure box is up.
void EndWithBoxOwner() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The owner may have ended before the line above took effect.
  if (getppid() != boxOwner) _exit(1);
}

// With no display there is nowhere to show a box; standard error already
// has the line. SDL turns SIGINT and SIGTERM into quit events that nobody
// reads while the box waits, so they get their default action back: a
// failed start can still be interrupted. SDL draws the box in a forked child
// (or in zenity, which it forks to run), which a signal sent to this process
// alone would leave on screen; so whatever SDL forks from here on dies with
// this process, however it ends.
void ShowFailureWithSdl(const std::string& message) {
  if (!DisplayDriver()) return;
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  boxOwner = getpid();
  pthread_atfork(nullptr, nullptr, EndWithBoxOwner);
  // A start that failed after the window opened leaves it empty and black:
  // the box stands alone rather than in front of it.
  if (SDL_Window* window = CurrentWindow()) SDL_HideWindow(window);
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, AppTitle().c_str(), message.c_str(),
                               nullptr) == 0)
    return;
  // SDL's X11 box needs the X server's core fonts (else zenity); where it
  // cannot be shown, the program shows the failure itself.
  ShowOwnFailureBox(AppTitle(), message);
}

}  // namespace

SystemHooks SdlSystemHooks() {
  SDL_InitSubSystem(SDL_INIT_TIMER);
  SystemHooks hooks;
  hooks.nowMs = NowFromMonotonicClock;
  hooks.sleepMs = SleepWithSdl;
  hooks.sleepUntilMs = SleepUntilOnMonotonicClock;
  hooks.openUrl = OpenUrlWithSdl;
  hooks.spawn = SpawnDetached;
  hooks.endProgram = EndWithSdl;
  hooks.showFailure = ShowFailureWithSdl;
  return hooks;
}

}  // namespace platform
