// Sleep, clock, current directory, opening addresses, starting processes and
// ending the program, each through the installed hooks.
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backend/system_hooks.h"
#include "rules/address_rules.h"
#include "core/spawn.h"
#include "core/system_host.h"

namespace platform {
namespace {

// Keeps one shared table of hooks, replaced whole by SetSystemHooks, and routes sleeping, time,
// starting games, messages and exit through it. Each hook is tested before its call, so an empty
// one has a fixed outcome: no sleep, time 0, an empty string, a refused start or a plain
// std::exit. Folder changes and path checks go straight to the system host functions instead.
// Paths from callers are first brought to one slash form.
SystemHooks hooks;

// Backslashes count as slashes; a trailing slash is ignored.
std::string FolderPath(const std::string& path) {
  // "games\viking\" becomes "games/viking"; a lone "/" keeps its slash, since stripping it would
  // leave no path.
  std::string unixPath = path;
  for (char& c : unixPath) {
    if (c == '\\') c = '/';
  }
  while (unixPath.size() > 1 && unixPath.back() == '/') unixPath.pop_back();
  return unixPath;
}

void WriteLine(const std::string& what) {
  std::fprintf(stderr, "pocket-pastimes: %s\n", what.c_str());
  std::fflush(stderr);
}

}  // namespace

std::string DescribeStartFault(StartFault fault, const std::string& folder,
                               const std::string& program) {
  // Without a default case, kRefused and any value not listed reach the general sentence at the
  // end.
  switch (fault) {
    case StartFault::kNone: return {};
    case StartFault::kFolderMissing: return folder + " is missing";
    case StartFault::kNotAFolder: return folder + " is not a folder";
    case StartFault::kFolderDenied: return folder + " cannot be entered";
    case StartFault::kMissing: return program + " is missing";
    case StartFault::kIsAFolder: return program + " is a folder, not a program";
    case StartFault::kNotExecutable: return program + " is not executable";
    case StartFault::kNotAProgram: return program + " is not a program";
    case StartFault::kNeedsMissing: return program + " needs a program that is missing";
    case StartFault::kPathTooLong: return program + " has a path too long to start";
    case StartFault::kRefused: break;
  }
  return "the system refused to start " + program;
}

void SetSystemHooks(const SystemHooks& replacement) { hooks = replacement; }
// Refers to the live table, so a later SetSystemHooks changes what a holder of this reference
// sees.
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
  // Compared before subtracting because the difference is unsigned: at 1000 a deadline of 1016
  // sleeps 16 ms, while one of 990 would wrap to a huge number.
  if (deadlineMs > now) SleepMs(static_cast<int>(deadlineMs - now));
}

int ChangeDirectory(const std::string& path) {
  const std::string unixPath = FolderPath(path);
  if (unixPath.empty()) return 0;
  return EnterFolder(unixPath) ? 1 : 0;
}

std::string OpenAddress(const std::string& text) {
  const std::string address = ResolveAddress(text, CurrentFolder(), PathExists);
  return hooks.openUrl ? hooks.openUrl(address) : std::string();
}

std::string StartProcessIn(const std::string& folder, const std::string& commandLine) {
  std::vector<std::string> words = SplitCommandLine(ToEightBit(commandLine));
  const std::string unixFolder = FolderPath(folder);
  const std::string program = unixFolder + "/" + (words.empty() ? std::string() : words.front());
  // An empty folder must stop here: the joined path would be "/viking.exe", which starts at the
  // root.
  if (words.empty() || words.front().empty() || unixFolder.empty())
    return DescribeStartFault(StartFault::kMissing, unixFolder, program);
  // The file is named inside its folder, so a name the folder lacks can
  // never be found beside the menu instead.
  words.front() = program;
  const StartFault fault = hooks.spawn ? hooks.spawn(words, unixFolder) : StartFault::kRefused;
  // A successful start gives an empty string, so callers tell failure by there being text.
  return DescribeStartFault(fault, unixFolder, program);
}

void ReportFailure(const std::string& message) {
  WriteLine(message);
  if (hooks.showError) hooks.showError(message);
}

void Warn(const std::string& what) { WriteLine(what); }

void EndProgram() {
  // Flushes all open output streams first, as the hook may end the process without returning here.
  std::fflush(nullptr);
  if (hooks.endProgram) hooks.endProgram(0);
  std::exit(0);
}

void FailStartup(const std::string& what) {
  // Everything start-up reads lies in the program's folder: where it could
  // not be entered, that is said beside what then went missing.
  const std::string& folder = ProgramFolderFailure();
  const std::string message =
      "Pocket Pastimes could not start: " + what + (folder.empty() ? "" : " (" + folder + ")");
  // Written before the hook runs, so the reason is on stderr even if no box can be shown.
  WriteLine(message);
  if (hooks.showFailure) hooks.showFailure(message);
  if (hooks.endProgram) hooks.endProgram(1);
  std::exit(1);
}

}  // namespace platform
