// Sleep, the clock, the current directory, opening addresses, starting
// processes and ending the program. Each reaches the outside world through one
// table of hooks: the program installs the real ones at start, tests install
// recorders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SystemHooks {
  std::uint64_t (*nowMs)() = nullptr;                 // a monotonic millisecond clock
  void (*sleepMs)(int ms) = nullptr;                  // no window messages meanwhile
  void (*sleepUntilMs)(std::uint64_t ms) = nullptr;   // until the clock reads ms, likewise
  void (*openUrl)(const std::string& url) = nullptr;  // hand to the default handler, no wait
  // Starts argv[0] (a path) with argv in the current directory, in its own
  // session, without waiting. False when it could not be started.
  bool (*spawn)(const std::vector<std::string>& argv) = nullptr;
  // Closes the window and ends the process with this code; does not return.
  void (*endProgram)(int exitCode) = nullptr;
  // Shows a start-up failure to the person (a message box); returns when dismissed.
  void (*showFailure)(const std::string& message) = nullptr;
};

// Replaces the hooks; a null member keeps a harmless default (no sleep,
// clock 0, nothing opened or started, exit()).
void SetSystemHooks(const SystemHooks& hooks);
const SystemHooks& CurrentSystemHooks();

void SleepMs(int ms);
// Sleeps until the clock reads deadlineMs (not at all when it already does).
void SleepUntilMs(std::uint64_t deadlineMs);
std::uint64_t NowMs();

// Relative or absolute; backslashes count as slashes and a trailing slash is
// ignored. 1 on success, 0 on failure with no other effect.
int ChangeDirectory(const std::string& path);

// Opens an address or a document with the default handler, after the
// address rules (see address.h). Returns at once; the outcome is not known.
void OpenAddress(const std::string& text);

// Starts a command line (a double-quoted word keeps its spaces; never a
// shell; a bare name is the file in the current directory). No waiting;
// returns 1 when the process was started, else 0.
int StartProcess(const std::string& commandLine);

// Ends the program with exit code 0; the window closes first.
[[noreturn]] void EndProgram();

// A failure that start-up cannot live with: one line on standard error, a
// message box naming it, then a non-zero exit code.
[[noreturn]] void FailStartup(const std::string& what);

}  // namespace platform
