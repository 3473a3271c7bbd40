// Starting, watching and ending child processes with posix_spawn, the polling
// every wait here is built on, and scratch folders.
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// A child is set up as ordered file actions and signal attributes, spawned, and from then on
// tracked by its pid and an exit value that stays empty until the child has been reaped. Running()
// polls without blocking and reaps on the first call that sees the end, and the waiting and
// stopping methods build on it. Once the exit value is set, no method signals or waits on that pid
// again, since the system may reuse it.
extern char** environ;

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow from `words`, which must outlive them unchanged. The closing null marks the
// end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

void OpenOutput(posix_spawn_file_actions_t* actions, int fd, const fs::path& file, bool append) {
  const int mode = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  posix_spawn_file_actions_addopen(actions, fd, file.c_str(), mode, 0644);
}

void SetUpDescriptors(posix_spawn_file_actions_t* actions, const ChildOptions& options) {
  posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.output.empty()) {
    posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    OpenOutput(actions, 1, options.output, options.append);
  }
  if (options.errors.empty()) {
    // Descriptor 1 is already open here, so both streams share one file offset and do not
    // overwrite each other.
    posix_spawn_file_actions_adddup2(actions, 1, 2);
  } else {
    OpenOutput(actions, 2, options.errors, options.append);
  }
  if (options.descriptor3 >= 0) posix_spawn_file_actions_adddup2(actions, options.descriptor3, 3);
  // Comes after the dup2, which still needs the source: with descriptor3 = 7, 7 is copied to 3,
  // then everything from 4 up is closed, 7 included.
  posix_spawn_file_actions_addclosefrom_np(actions, options.descriptor3 >= 0 ? 4 : 3);
  // The folder changes last, so relative output paths are resolved against this process's folder,
  // not workDir.
  if (!options.workDir.empty()) {
    posix_spawn_file_actions_addchdir_np(actions, options.workDir.c_str());
  }
}

void SetUpSignals(posix_spawnattr_t* attributes) {
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(attributes, &defaults);
  posix_spawnattr_setsigmask(attributes, &none);
  // Without these flags posix_spawn ignores both signal sets.
  posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, Ms timeout, Ms poll) {
  const auto deadline = Clock::now() + timeout;
  // The condition comes before the clock, so a zero timeout still asks once. With timeout 10 and
  // poll 4 it is asked at about 0, 4, 8 and 12 ms.
  while (true) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(poll);
  }
}

std::vector<std::string> CurrentEnvironment() {
  std::vector<std::string> env;
  for (char** var = environ; *var != nullptr; ++var) env.emplace_back(*var);
  return env;
}

void SetVariable(std::vector<std::string>& env, const std::string& name,
                 const std::optional<std::string>& value) {
  // The "=" keeps longer names apart: PATH does not match PATHS=x.
  const std::string prefix = name + "=";
  std::erase_if(env, [&](const std::string& var) { return var.starts_with(prefix); });
  if (value) env.push_back(prefix + *value);
}

std::string FindExecutable(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry means the current folder.
    fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return name;
}

Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
  std::vector<std::string> words = argv;
  if (words.empty()) {
    error_ = "nothing to start";
    return;
  }
  if (words[0].find('/') == std::string::npos) words[0] = FindExecutable(words[0]);
  std::vector<std::string> env = options.env;
  const std::vector<char*> args = Pointers(words);
  const std::vector<char*> envp = Pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  SetUpDescriptors(&actions, options);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  SetUpSignals(&attributes);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself. On failure pid_ stays -1, which turns the other
  // methods into no-ops.
  if (rc != 0) {
    error_ = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return;
  }
  pid_ = pid;
}

Child::~Child() {
  if (Running()) Kill();
}

void Child::Reap(int status) {
  // Exit codes are never negative, so the sign tells the cases apart: exit 3 gives 3, SIGKILL
  // gives -9.
  exitValue_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

bool Child::Running() {
  if (pid_ <= 0 || exitValue_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  Reap(status);
  return false;
}

std::optional<int> Child::WaitForExit(Ms timeout) {
  WaitUntil([&] { return !Running(); }, timeout, Ms(2));
  return exitValue_;
}

void Child::Signal(int signal) const {
  if (pid_ > 0 && !exitValue_) kill(pid_, signal);
}

bool Child::Stop(Ms grace) {
  if (!Running()) return true;
  kill(pid_, SIGTERM);
  // Tests whether there is an exit value, not what it is, so exit code 0 counts too.
  if (WaitForExit(grace)) return true;
  Kill();
  return false;
}

void Child::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // Blocks until the child is gone, so no zombie is left.
  waitpid(pid_, &status, 0);
  Reap(status);
}

std::string DescribeExit(int exitValue) {
  if (exitValue < 0) return std::string("ended by signal ") + strsignal(-exitValue);
  return "exit code " + std::to_string(exitValue);
}

ScratchDir::ScratchDir(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp fills in the X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty() && !keep_) fs::remove_all(path_, ignored);
}

}  // namespace support
