// The bench's view of processes: the monotonic clock, starting a program with
// a chosen environment (tests/support's Child, with its start time), and what
// /proc says about it (CPU time, peak memory). Nothing here knows about X or
// about the menu.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace bench {

namespace fs = std::filesystem;

// CLOCK_MONOTONIC in nanoseconds: the clock the frame trace and the probe
// game write, so all times compare directly.
std::int64_t NowNs();
void SleepUntilNs(std::int64_t deadline);
void SleepMs(double ms);
double NsToMs(std::int64_t ns);

// One started program. Its output is added to a log file; SIGINT and SIGTERM
// are at their defaults in it. The destructor kills and reaps it if still running.
class Child {
 public:
  // `env` entries are NAME=value and replace the driver's own of that name.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const fs::path& log);

  pid_t pid() const { return child_.pid(); }
  bool started() const { return child_.started(); }
  // The moment just before the exec was asked for.
  std::int64_t startNs() const { return startNs_; }

  bool Running() { return child_.Running(); }
  // SIGTERM (the program's close request), then SIGKILL after `graceMs`.
  // Returns true when it ended on its own after SIGTERM.
  bool Stop(int graceMs = 3000) { return child_.Stop(support::Ms(graceMs)); }
  // Waits up to `timeoutMs` for it to end by itself.
  bool WaitForExit(int timeoutMs) { return child_.WaitForExit(support::Ms(timeoutMs)).has_value(); }

 private:
  static support::ChildOptions Options(const std::vector<std::string>& env, const fs::path& log);

  std::int64_t startNs_ = 0;
  support::Child child_;
};

// CPU time of every thread of a process, from /proc/<pid>/task/*/schedstat
// (nanoseconds, not clock ticks); -1 when the process is gone.
std::int64_t ProcessCpuNs(pid_t pid);
// VmHWM of /proc/<pid>/status in kB; -1 when unknown.
long PeakMemoryKb(pid_t pid);

}  // namespace bench
