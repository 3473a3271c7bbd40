// Sleep, clock, current directory, opening addresses, starting processes and
// ending the program, each through the installed hooks.
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/system_hooks.h"
#include "platform/core/address_rules.h"
#include "platform/core/system_host.h"

namespace platform {
namespace {

// Each function below tests an entry before calling it, so hooks may be partly filled: a missing
// one is skipped or replaced by a fallback.
SystemHooks hooks;

// A bare name means the file in the current directory: never a PATH search.
std::string ProgramPath(const std::string& word) {
  // "chess" becomes "./chess"; "bin/chess" stays as it is.
  return word.find('/') == std::string::npos ? "./" + word : word;
}

}  // namespace

void SetSystemHooks(const SystemHooks& replacement) { hooks = replacement; }
const SystemHooks& CurrentSystemHooks() { return hooks; }

void SleepMs(int ms) {
  if (ms > 0 && hooks.sleepMs) hooks.sleepMs(ms);
}

std::uint64_t NowMs() { return hooks.nowMs ? hooks.nowMs() : 0; }

void SleepUntilMs(std::uint64_t deadlineMs) {
  if (hooks.sleepUntilMs) {
    hooks.sleepUntilMs(deadlineMs);
    return;
  }
  const std::uint64_t now = NowMs();
  // Compared before subtracting because both are unsigned: a deadline already passed would wrap to
  // a huge wait. Deadline 1016 at 1000 sleeps 16 ms.
  if (deadlineMs > now) SleepMs(static_cast<int>(deadlineMs - now));
}

// Returns 1 on success, else 0. "games\chess\" is entered as "games/chess"; a lone "/" keeps its
// slash.
int ChangeDirectory(const std::string& path) {
  std::string unixPath = path;
  for (char& c : unixPath) {
    if (c == '\\') c = '/';
  }
  while (unixPath.size() > 1 && unixPath.back() == '/') unixPath.pop_back();
  if (unixPath.empty()) return 0;
  return EnterFolder(unixPath) ? 1 : 0;
}

void OpenAddress(const std::string& text) {
  const std::string address = ResolveAddress(text, CurrentFolder(), PathExists);
  if (hooks.openUrl) hooks.openUrl(address);
}

int StartProcess(const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandLine(ToEightBit(commandLine));
  // An empty first word must stop here, since ProgramPath would turn it into "./".
  if (words.empty() || words.front().empty()) return 0;
  words.front() = ProgramPath(words.front());
  return hooks.spawn && hooks.spawn(words) ? 1 : 0;
}

void EndProgram() {
  // Flushed first, as the hook may end the process without flushing stdio; std::exit runs only if
  // it is absent or returns.
  std::fflush(nullptr);
  if (hooks.endProgram) hooks.endProgram(0);
  std::exit(0);
}

void FailStartup(const std::string& what) {
  const std::string message = "Pocket Pastimes could not start: " + what;
  std::fprintf(stderr, "pocket-pastimes: %s\n", message.c_str());
  // The message reaches stderr before the failure hook, which may wait for a person.
  std::fflush(stderr);
  if (hooks.showFailure) hooks.showFailure(message);
  if (hooks.endProgram) hooks.endProgram(1);
  std::exit(1);
}

}  // namespace platform
