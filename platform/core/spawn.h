// Starting a game as a process of its own, and why one could not be started.
// Plain system calls, no SDL; one implementation per system (posix/, win32/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/system_hooks.h"

namespace platform {

// Starts argv[0] (a path from the current directory, or absolute; no PATH
// search) by its full path with argv as its arguments and the current
// environment, with `folder` (likewise) as its working directory, in a
// session of its own, holding only the standard descriptors, with an empty
// signal mask and default SIGINT/SIGTERM/SIGPIPE handling (on Windows: a
// normal window, no inherited handles, outside the menu's job). The folder
// is checked first: when it cannot be entered nothing is started. Does not
// wait for the process. kNone when it was started.
StartFault SpawnDetached(const std::vector<std::string>& argv, const std::string& folder);

// What the system's error code for a failed start of an existing file means
// (errno on POSIX, GetLastError() on Windows).
StartFault StartFaultOfSystemError(std::uint32_t code);

// The reason in words that follow "<game> could not start: ", naming the
// folder or the program as given ("games/viking/viking.exe is missing").
// Empty for kNone.
std::string DescribeStartFault(StartFault fault, const std::string& folder,
                               const std::string& program);

}  // namespace platform
