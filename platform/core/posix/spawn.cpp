// Starting a game as an independent process with posix_spawn. No shell and
// no PATH search: argv[0] is the file that runs.
#include "platform/core/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct SpawnSetup {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  bool ready = false;

  SpawnSetup() {
    if (posix_spawnattr_init(&attributes) != 0) return;
    if (posix_spawn_file_actions_init(&actions) != 0) {
      posix_spawnattr_destroy(&attributes);
      return;
    }
    ready = true;
  }
  ~SpawnSetup() {
    if (!ready) return;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The game gets a session of its own (so it outlives the menu and its
// terminal), only the standard descriptors (the menu's font and picture files
// are none of its business), and the signal state a fresh program expects
// even when the menu was started with some signals ignored or blocked.
bool Configure(SpawnSetup& setup) {
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  const short flags = POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  return posix_spawnattr_setflags(&setup.attributes, flags) == 0 &&
         posix_spawnattr_setsigmask(&setup.attributes, &none) == 0 &&
         posix_spawnattr_setsigdefault(&setup.attributes, &defaults) == 0 &&
         posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3) == 0;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  SpawnSetup setup;
  if (!setup.ready || !Configure(setup)) return false;

  std::vector<char*> words;
  words.reserve(argv.size() + 1);
  for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
  words.push_back(nullptr);

  // The child is never waited for. The menu ends right after a launch, and
  // the game is then re-parented to init, which reaps it; a game that ends
  // before the menu does is a zombie only for those last few moments.
  // Ignoring SIGCHLD instead would change child handling for the whole
  // process, not just for this one start.
  pid_t child = 0;
  return posix_spawn(&child, words.front(), &setup.actions, &setup.attributes, words.data(),
                     environ) == 0;
}

}  // namespace platform
