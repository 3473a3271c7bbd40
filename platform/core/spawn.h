// Starting a game as a process of its own. Plain POSIX, no SDL.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (a path; no PATH search) with argv as its arguments and the
// current environment, in a session of its own, holding only descriptors
// 0..2, with an empty signal mask and default SIGINT/SIGTERM/SIGPIPE
// handling. Does not wait for it. True when the process was started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace platform
