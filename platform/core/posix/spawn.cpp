// Starting a game as an independent process with posix_spawn. No shell and
// no PATH search: argv[0], made absolute, is the file that runs, and the
// child enters its folder itself, so the menu's own folder never changes.
#include "core/spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
bool Configure(SpawnSetup& setup, const std::string& folder) {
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
         posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3) == 0 &&
         posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str()) == 0;
}

std::string FullPath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  std::string folder(4096, '\0');
  if (::getcwd(folder.data(), folder.size()) == nullptr) return path;
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  return (folder == "/" ? "" : folder) + "/" + path;
}

// posix_spawn gives one error for the folder change and the start alike, so
// the folder and the file are looked at first: each fault then names the
// right one, and a folder that cannot be entered starts nothing at all.
StartFault CheckFolder(const std::string& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0)
    return errno == EACCES ? StartFault::kFolderDenied
           : errno == ENAMETOOLONG ? StartFault::kPathTooLong
                                   : StartFault::kFolderMissing;
  if (!S_ISDIR(info.st_mode)) return StartFault::kNotAFolder;
  if (::access(folder.c_str(), X_OK) != 0) return StartFault::kFolderDenied;
  return StartFault::kNone;
}

StartFault CheckProgram(const std::string& program) {
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0)
    return errno == ENAMETOOLONG ? StartFault::kPathTooLong : StartFault::kMissing;
  if (S_ISDIR(info.st_mode)) return StartFault::kIsAFolder;
  return StartFault::kNone;
}

}  // namespace

StartFault StartFaultOfSystemError(std::uint32_t code) {
  switch (code) {
    case 0: return StartFault::kNone;
    case EACCES:
    case EPERM: return StartFault::kNotExecutable;
    case ENOEXEC: return StartFault::kNotAProgram;
    // The file is there (it was looked at first): what is missing is the
    // interpreter its "#!" line names, or its loader.
    case ENOENT: return StartFault::kNeedsMissing;
    case ENAMETOOLONG: return StartFault::kPathTooLong;
    case EISDIR: return StartFault::kIsAFolder;
    default: return StartFault::kRefused;
  }
}

StartFault SpawnDetached(const std::vector<std::string>& argv, const std::string& folder) {
  if (argv.empty() || argv.front().empty()) return StartFault::kMissing;
  const std::string fullFolder = FullPath(folder);
  if (const StartFault fault = CheckFolder(fullFolder); fault != StartFault::kNone) return fault;
  const std::string program = FullPath(argv.front());
  if (const StartFault fault = CheckProgram(program); fault != StartFault::kNone) return fault;
  SpawnSetup setup;
  if (!setup.ready || !Configure(setup, fullFolder)) return StartFault::kRefused;

  std::vector<char*> words;
  words.reserve(argv.size() + 1);
  words.push_back(const_cast<char*>(program.c_str()));
  for (std::size_t i = 1; i < argv.size(); ++i) words.push_back(const_cast<char*>(argv[i].c_str()));
  words.push_back(nullptr);

  // The child is never waited for. The menu ends right after a launch, and
  // the game is then re-parented to init, which reaps it; a game that ends
  // before the menu does is a zombie only for those last few moments.
  // Ignoring SIGCHLD instead would change child handling for the whole
  // process, not just for this one start.
  pid_t child = 0;
  const int error =
      posix_spawn(&child, program.c_str(), &setup.actions, &setup.attributes, words.data(), environ);
  return StartFaultOfSystemError(static_cast<std::uint32_t>(error));
}

}  // namespace platform
