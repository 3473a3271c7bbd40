// The process, folders and clock on POSIX systems: /proc/self/exe for the
// program's folder, CLOCK_MONOTONIC for the clock and its absolute sleeps.
#include "core/system_host.h"
#include "core/posix/path_search.h"

#include <langinfo.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The window title reaches the window manager intact only under a UTF-8
// character type.
void UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The link is resolved, so a symlink to the program leads to the real
// program folder.
std::string folderFailure;

void EnterProgramFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  std::string folder(path, static_cast<std::size_t>(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  folder.resize(slash == 0 ? 1 : slash);
  if (!EnterFolder(folder)) folderFailure = "its folder " + folder + " could not be entered";
}

pid_t boxOwner = 0;

// Runs in every child forked while the failure box is up.
void EndWithBoxOwner() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The owner may have ended before the line above took effect.
  if (getppid() != boxOwner) _exit(1);
}

}  // namespace

void PrepareProcess() {
  UseUtf8Locale();
  EnterProgramFolder();
}

const std::string& ProgramFolderFailure() { return folderFailure; }

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return "/";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool EnterFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

// The clock and the deadline sleep share the monotonic clock, so a frame
// sleeps until its deadline to the microsecond rather than for whole
// milliseconds counted from a reading that may be nearly one old.
std::uint64_t MonotonicNowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void SleepUntilMonotonicMs(std::uint64_t deadlineMs) {
  timespec deadline{};
  deadline.tv_sec = static_cast<time_t>(deadlineMs / 1000u);
  deadline.tv_nsec = static_cast<long>(deadlineMs % 1000u) * 1000000L;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

bool IsRunnableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// SDL hands addresses to xdg-open in a grandchild and reports success
// whether or not that program exists, so the menu looks for it first.
std::string MissingAddressOpener() {
  const char* path = std::getenv("PATH");
  return FindOnPath("xdg-open", path ? path : "", IsRunnableFile)
             ? std::string()
             : "there is no xdg-open on the PATH to open it";
}

// SDL turns SIGINT and SIGTERM into quit events that nobody reads while the
// box waits, so they get their default action back: a failed start can
// still be interrupted. SDL draws the box in a forked child (or in zenity,
// which it forks to run), which a signal sent to this process alone would
// leave on screen; so whatever SDL forks from here on dies with this
// process, however it ends.
void PrepareForFailureBox() {
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  boxOwner = getpid();
  pthread_atfork(nullptr, nullptr, EndWithBoxOwner);
}

}  // namespace platform
