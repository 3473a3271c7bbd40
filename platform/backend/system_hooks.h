// The one table of hooks through which platform/system.h reaches the outside
// world: the program installs the real ones at start (SDL, posix_spawn),
// tests install recorders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Why a program could not be started; kNone when it was.
enum class StartFault {
  kNone,
  kFolderMissing,    // its folder is not there
  kNotAFolder,       // what stands at the folder's path is a file
  kFolderDenied,     // its folder may not be entered
  kMissing,          // the program file is not in the folder
  kIsAFolder,        // a folder stands where the program file should
  kNotExecutable,    // the file may not be run
  kNotAProgram,      // the system does not know it as a program
  kNeedsMissing,     // it names an interpreter or loader that is not there
  kPathTooLong,      // its path is longer than the system can start
  kRefused,          // any other refusal
};

struct SystemHooks {
  std::uint64_t (*nowMs)() = nullptr;                 // a monotonic millisecond clock
  void (*sleepMs)(int ms) = nullptr;                  // no window messages meanwhile
  void (*sleepUntilMs)(std::uint64_t ms) = nullptr;   // until the clock reads ms, likewise
  // Hands the address to the default handler without waiting: empty when
  // handed over, else why not.
  std::string (*openUrl)(const std::string& url) = nullptr;
  // Starts argv[0] (an absolute path) with argv, in `folder` (absolute) as
  // its working directory and in its own session, without waiting.
  StartFault (*spawn)(const std::vector<std::string>& argv, const std::string& folder) = nullptr;
  // Closes the window and ends the process with this code; does not return.
  void (*endProgram)(int exitCode) = nullptr;
  // Shows a start-up failure to the person (a message box); returns when dismissed.
  void (*showFailure)(const std::string& message) = nullptr;
  // Shows a failure the menu lives through in a box over its window, which
  // stays as it is; returns when dismissed.
  void (*showError)(const std::string& message) = nullptr;
};

// Replaces the hooks (copied); a null member keeps a harmless default (no
// sleep, clock 0, nothing opened or started, nothing shown, exit()).
void SetSystemHooks(const SystemHooks& hooks);
const SystemHooks& CurrentSystemHooks();

}  // namespace platform
