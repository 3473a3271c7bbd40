// Starting the programs the bench measures, the monotonic clock, and /proc.
#include "process.h"

#include <dirent.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace bench {

// Gives the bench its time base and its view of a process from outside. Clock readings and sleep
// deadlines share CLOCK_MONOTONIC, so they compare directly with the times the traced menu and the
// probe game write. The /proc readers need the process to exist still, so callers read them before
// stopping the child.
std::int64_t NowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void SleepUntilNs(std::int64_t deadline) {
  timespec at;
  at.tv_sec = static_cast<time_t>(deadline / 1000000000);
  at.tv_nsec = static_cast<long>(deadline % 1000000000);
  // The deadline is absolute, so a retry after a signal adds no delay, and a past deadline returns
  // at once.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void SleepMs(double ms) { SleepUntilNs(NowNs() + static_cast<std::int64_t>(ms * 1e6)); }

double NsToMs(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }

support::ChildOptions Child::Options(const std::vector<std::string>& env, const fs::path& log) {
  support::ChildOptions options;
  for (const std::string& entry : env) {
    // Splits at the first '=', so a value may itself contain one: "DISPLAY=:5" splits at 7 into
    // "DISPLAY" and ":5".
    const std::size_t equals = entry.find('=');
    support::SetVariable(options.env, entry.substr(0, equals), entry.substr(equals + 1));
  }
  options.output = log;
  options.append = true;
  return options;
}

// Members initialise in declaration order, so startNs_ must stay declared before child_ for the
// time to include the launch.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const fs::path& log)
    : startNs_(NowNs()), child_(argv, Options(env, log)) {}

std::int64_t ProcessCpuNs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  std::int64_t total = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    std::int64_t onCpu = 0;
    // The first schedstat field is the thread's time on the CPU in nanoseconds; a thread that
    // ended since the listing adds nothing.
    if (stat >> onCpu) total += onCpu;
  }
  closedir(dir);
  return total;
}

long PeakMemoryKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Skips the six characters of "VmHWM:"; strtol passes over the blanks and stops at the unit.
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

}  // namespace bench
