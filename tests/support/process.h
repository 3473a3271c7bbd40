// Child processes and scratch folders for the tests, the bench and the soak
// run: a program started with posix_spawn in a chosen environment and folder,
// its output in files, then watched, waited for with a timeout, stopped or
// killed; a throw-away folder; polling a condition. Nothing here knows about
// X or about the menu.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace support {

namespace fs = std::filesystem;
using Ms = std::chrono::milliseconds;

// Calls `condition` every `poll` until it holds (true) or `timeout` has
// passed (false). The condition is asked once more at the deadline.
bool WaitUntil(const std::function<bool()>& condition, Ms timeout, Ms poll = Ms(5));

// This process's environment as NAME=value entries.
std::vector<std::string> CurrentEnvironment();
// Replaces every entry of `name` by name=value; only removes them when
// `value` is empty.
void SetVariable(std::vector<std::string>& env, const std::string& name,
                 const std::optional<std::string>& value);
// The first executable `name` in this process's PATH; `name` itself when
// none is found (the start then fails with ENOENT).
std::string FindExecutable(const std::string& name);

struct ChildOptions {
  std::vector<std::string> env = CurrentEnvironment();  // the child's whole environment
  fs::path workDir;     // where it starts; empty: here
  fs::path output;      // standard output; empty: /dev/null
  fs::path errors;      // standard error; empty: the same file as the output
  bool append = false;  // add to the output files rather than start them afresh
  int descriptor3 = -1;  // one of ours the child gets as its descriptor 3
};

// One started program: standard input from /dev/null, descriptors 0..2 only
// (and 3 when asked), SIGINT, SIGTERM and SIGPIPE at their defaults and no
// signal blocked, as a person's shell would start it; a test runner started
// in the background may have SIGINT ignored. A bare argv[0] is looked up in
// this process's PATH. Killed and reaped on destruction if it still runs.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const ChildOptions& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }  // why it did not start
  pid_t pid() const { return pid_; }

  bool Running();
  // The exit code, or minus the signal that ended it; empty while it runs.
  std::optional<int> exitValue() const { return exitValue_; }
  // Waits up to `timeout` for it to end by itself; its exit value, or empty
  // when it still runs (it is left running).
  std::optional<int> WaitForExit(Ms timeout);
  void Signal(int signal) const;
  // SIGTERM (a program's close request), then SIGKILL once `grace` has
  // passed. True when it ended by itself.
  bool Stop(Ms grace);
  // SIGKILL now, and reaped.
  void Kill();

 private:
  void Reap(int status);

  pid_t pid_ = -1;
  std::optional<int> exitValue_;
  std::string error_;
};

// "exit code N" or "ended by signal NAME", for messages.
std::string DescribeExit(int exitValue);

// A fresh folder under the system's temporary area, removed with everything
// in it unless it is kept for a look afterwards.
class ScratchDir {
 public:
  // A new folder named `prefix` and six random characters (mkdtemp). path()
  // is empty when it could not be made.
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  // Leaves the folder in place on destruction, e.g. after a failed run.
  void Keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

}  // namespace support
