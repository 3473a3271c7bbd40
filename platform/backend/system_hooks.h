// The one table of hooks through which platform/system.h reaches the outside
// world: the program installs the real ones at start (SDL, posix_spawn),
// tests install recorders.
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

// Replaces the hooks (copied); a null member keeps a harmless default (no
// sleep, clock 0, nothing opened or started, exit()).
void SetSystemHooks(const SystemHooks& hooks);
const SystemHooks& CurrentSystemHooks();

}  // namespace platform
