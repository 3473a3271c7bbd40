// The real system hooks: SDL's clock, sleep and address opening, process
// start through posix_spawn, and the teardown of the window at the end.
#pragma once

#include "backend/system_hooks.h"

namespace platform {

// Starts SDL's timer and returns the hooks for SetSystemHooks.
SystemHooks SdlSystemHooks();

}  // namespace platform
