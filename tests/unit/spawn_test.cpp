// Starting a real process: a shell script made by the test reports what it
// was given and what it inherited.
#include "platform/core/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes its working folder, pid, session, arguments, signal state,
// environment probe and open descriptors, then renames the record into place
// so a reader never sees half of it.
constexpr const char* kReporter = R"sh(#!/bin/bash
echo "pwd $(pwd)" > record.tmp
echo "pid $$" >> record.tmp
echo "sid $(ps -o sid= -p $$ | tr -d ' ')" >> record.tmp
for word in "$@"; do printf 'arg[%s]\n' "$word" >> record.tmp; done
sed -n 's/^Sig\(Blk\|Ign\):[[:space:]]*/sig \1 /p' /proc/$$/status >> record.tmp
echo "env $POCKET_SPAWN_PROBE" >> record.tmp
echo "fds $(ls /proc/$$/fd | tr '\n' ' ')" >> record.tmp
mv record.tmp record
)sh";

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "spawn-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void WriteFile(const fs::path& path, const std::string& text, fs::perms perms) {
  std::ofstream(path) << text;
  fs::permissions(path, perms);
}

// Polls for the file for up to ten seconds; empty when it never appears.
std::string WaitForFile(const fs::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The rest of the line after "key ", or "?" when there is no such line.
std::string Field(const std::string& record, const std::string& key) {
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  }
  return "?";
}

bool HasSignal(const std::string& hexMask, int signal) {
  return (std::stoull(hexMask, nullptr, 16) >> (signal - 1)) & 1;
}

// The menu's own state while it starts a game: a file opened without
// close-on-exec, SIGINT and SIGPIPE ignored, SIGTERM blocked.
class HostileParent {
 public:
  HostileParent(const fs::path& someFile) {
    const int fd = ::open(someFile.c_str(), O_RDONLY);
    leakedFd_ = ::fcntl(fd, F_DUPFD, 40);
    ::close(fd);
    oldInt_ = ::signal(SIGINT, SIG_IGN);
    oldPipe_ = ::signal(SIGPIPE, SIG_IGN);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &term, &oldMask_);
  }
  ~HostileParent() {
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    ::signal(SIGPIPE, oldPipe_);
    ::signal(SIGINT, oldInt_);
    if (leakedFd_ >= 0) ::close(leakedFd_);
  }
  HostileParent(const HostileParent&) = delete;
  HostileParent& operator=(const HostileParent&) = delete;
  int leakedFd() const { return leakedFd_; }

 private:
  int leakedFd_ = -1;
  sighandler_t oldInt_;
  sighandler_t oldPipe_;
  sigset_t oldMask_;
};

TEST(SpawnDetached, StartsTheFileWithItsArgumentsInItsOwnSession) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path folder = temp.path() / "game folder";
  fs::create_directory(folder);
  WriteFile(folder / "my game.sh", kReporter, fs::perms::owner_all);
  ::setenv("POCKET_SPAWN_PROBE", "inherited", 1);

  const fs::path previous = fs::current_path();
  bool started = false;
  int leakedFd = -1;
  {
    HostileParent parent(folder / "my game.sh");
    leakedFd = parent.leakedFd();
    ASSERT_GE(leakedFd, 40);
    fs::current_path(folder);
    started = platform::SpawnDetached({"./my game.sh", "two  words", "", "quote\"d"});
    fs::current_path(previous);
  }
  ::unsetenv("POCKET_SPAWN_PROBE");
  ASSERT_TRUE(started);

  const std::string record = WaitForFile(folder / "record");
  ASSERT_FALSE(record.empty()) << "the script never finished";
  const pid_t pid = std::stoi(Field(record, "pid"));
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid) << "the recorded pid is not our child";

  EXPECT_EQ(Field(record, "pwd"), folder.string());
  EXPECT_EQ(Field(record, "sid"), std::to_string(pid));
  EXPECT_NE(record.find("arg[two  words]\narg[]\narg[quote\"d]\n"), std::string::npos) << record;
  EXPECT_EQ(Field(record, "env"), "inherited");
  for (int signal : {SIGINT, SIGPIPE}) {
    EXPECT_FALSE(HasSignal(Field(record, "sig Ign"), signal)) << "signal " << signal;
  }
  EXPECT_FALSE(HasSignal(Field(record, "sig Blk"), SIGTERM));

  const std::string fds = std::string(" ").append(Field(record, "fds"));
  const std::string leaked = std::string(" ").append(std::to_string(leakedFd)).append(" ");
  EXPECT_EQ(fds.find(leaked), std::string::npos) << fds;
}

TEST(SpawnDetached, FalseWhenNothingCanBeStarted) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  WriteFile(temp.path() / "not executable.sh", "#!/bin/sh\n", fs::perms::owner_read);

  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {(temp.path() / "missing.exe").string()},
      {(temp.path() / "not executable.sh").string()},
      {temp.path().string()},
      {"sh", "-c", "true"},  // a bare name is not looked up in PATH
  };
  for (const auto& argv : cases) {
    EXPECT_FALSE(platform::SpawnDetached(argv)) << (argv.empty() ? "(no words)" : argv.front());
  }
}

}  // namespace
