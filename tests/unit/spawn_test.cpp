// Starting a real process: a shell script made by the test reports what it
// was given and what it inherited; and every way a start can fail, each
// named for what is wrong.
#include "core/posix/path_search.h"
#include "core/spawn.h"

#include <cerrno>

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

// Owns a scratch folder for one test. If it could not be made the path is empty, so each test
// asserts on that before use. Copying is deleted because two owners would both remove the folder.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "spawn-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name only after the
    // call succeeds.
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
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the permissions change.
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
  // The reporter renames its finished record into place, so once the file exists it can be read
  // whole without a further wait.
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The rest of the line after "key ", or "?" when there is no such line.
std::string Field(const std::string& record, const std::string& key) {
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 is a prefix test. The added space ends the key, which may itself
    // contain one: "sig Ign" finds the line of the ignored signals. The first matching line wins.
    if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
  }
  return "?";
}

// Linux prints signal masks in hexadecimal with signal n at bit n - 1: SIGINT, 2, is 0x2 and
// SIGTERM, 15, is 0x4000. A "?" from Field makes stoull throw, which fails the test.
bool HasSignal(const std::string& hexMask, int signal) {
  return (std::stoull(hexMask, nullptr, 16) >> (signal - 1)) & 1;
}

// The menu's own state while it starts a game: a file opened without
// close-on-exec, SIGINT and SIGPIPE ignored, SIGTERM blocked.
class HostileParent {
 public:
  HostileParent(const fs::path& someFile) {
    const int fd = ::open(someFile.c_str(), O_RDONLY);
    // F_DUPFD takes the lowest free descriptor from 40 up and leaves close-on-exec clear. The high
    // number keeps it apart from the low ones a shell opens for itself. The first descriptor is
    // closed, so the duplicate is what could leak.
    leakedFd_ = ::fcntl(fd, F_DUPFD, 40);
    ::close(fd);
    // Ignored signals and the blocked mask both survive exec, so a child has them unless the start
    // resets them. signal returns the old handler, kept for the destructor.
    oldInt_ = ::signal(SIGINT, SIG_IGN);
    oldPipe_ = ::signal(SIGPIPE, SIG_IGN);
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &term, &oldMask_);
  }
  // Puts the process back as it was, since later tests run in it too.
  ~HostileParent() {
    ::pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
    ::signal(SIGPIPE, oldPipe_);
    ::signal(SIGINT, oldInt_);
    if (leakedFd_ >= 0) ::close(leakedFd_);
  }
  // A copy would restore the signals and close the descriptor a second time.
  HostileParent(const HostileParent&) = delete;
  HostileParent& operator=(const HostileParent&) = delete;
  int leakedFd() const { return leakedFd_; }

 private:
  int leakedFd_ = -1;
  sighandler_t oldInt_;
  sighandler_t oldPipe_;
  sigset_t oldMask_;
};

TEST(SpawnDetached, StartsTheFileByItsFullPathInItsFolderWithItsArgumentsInItsOwnSession) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const fs::path folder = temp.path() / "game folder";
  fs::create_directory(folder);
  WriteFile(folder / "my game.sh", kReporter, fs::perms::owner_all);
  ::setenv("POCKET_SPAWN_PROBE", "inherited", 1);

  const fs::path previous = fs::current_path();
  // Starts as a fault, so that success has to come from the call itself.
  platform::StartFault fault = platform::StartFault::kRefused;
  int leakedFd = -1;
  {
    // The hostile state lasts for this block alone. The descriptor's number is copied out because
    // the check on it comes after parent is gone.
    HostileParent parent(folder / "my game.sh");
    leakedFd = parent.leakedFd();
    ASSERT_GE(leakedFd, 40);
    fs::current_path(temp.path());
    // The program's path is relative to the starter's folder, not to the one it will run in;
    // looked up after the folder change it would not be found. The double space, the empty word
    // and the quote come through unchanged only if no step splits or requotes the arguments.
    fault = platform::SpawnDetached({"game folder/my game.sh", "two  words", "", "quote\"d"},
                                    "game folder");
    EXPECT_EQ(fs::current_path(), temp.path()) << "the starter's own folder must not change";
    fs::current_path(previous);
  }
  ::unsetenv("POCKET_SPAWN_PROBE");
  ASSERT_EQ(fault, platform::StartFault::kNone);

  const std::string record = WaitForFile(folder / "record");
  ASSERT_FALSE(record.empty()) << "the script never finished";
  const pid_t pid = std::stoi(Field(record, "pid"));
  int status = 0;
  // waitpid accepts direct children only, so this fails if the program was started through an
  // intermediate process. It also reaps the script.
  EXPECT_EQ(::waitpid(pid, &status, 0), pid) << "the recorded pid is not our child";

  EXPECT_EQ(Field(record, "pwd"), folder.string());
  // A session's id is the pid of the process that created it, so equality means the program leads
  // its own session.
  EXPECT_EQ(Field(record, "sid"), std::to_string(pid));
  // Searching for the three lines as one string checks their order too, and that the empty
  // argument was not dropped.
  EXPECT_NE(record.find("arg[two  words]\narg[]\narg[quote\"d]\n"), std::string::npos) << record;
  EXPECT_EQ(Field(record, "env"), "inherited");
  for (int signal : {SIGINT, SIGPIPE}) {
    EXPECT_FALSE(HasSignal(Field(record, "sig Ign"), signal)) << "signal " << signal;
  }
  EXPECT_FALSE(HasSignal(Field(record, "sig Blk"), SIGTERM));

  // Spaces on both sides make the search match whole numbers: " 40 " is not found in " 140 ". The
  // record ends its list with a space, so the last number matches as well.
  const std::string fds = std::string(" ").append(Field(record, "fds"));
  const std::string leaked = std::string(" ").append(std::to_string(leakedFd)).append(" ");
  EXPECT_EQ(fds.find(leaked), std::string::npos) << fds;
}

// A program that leaves a mark in the folder it runs in: beside the
// starter, where a failed folder change would have run it.
constexpr const char* kMarker = "#!/bin/sh\ntouch ran-here\n";

// The game folder "game" with viking.exe in it, of these bytes and permissions.
void WriteGame(const fs::path& root, const std::string& bytes, fs::perms perms) {
  fs::create_directory(root / "game");
  WriteFile(root / "game" / "viking.exe", bytes, perms);
}

// One start that must fail. make is a plain function pointer, so its lambdas capture nothing and
// get the scratch folder as root. argv and folder are relative to that root, which the test makes
// its current folder.
struct FailedStartCase {
  const char* name;
  // Makes the game folder "game" and what is in it, inside the scratch folder.
  void (*make)(const fs::path& root);
  std::vector<std::string> argv;
  const char* folder;
  platform::StartFault expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its raw
// bytes.
void PrintTo(const FailedStartCase& c, std::ostream* out) { *out << c.name; }

const FailedStartCase kFailedStarts[] = {
    {"NoWords", [](const fs::path& root) { fs::create_directory(root / "game"); }, {}, "game",
     platform::StartFault::kMissing},
    {"EmptyName", [](const fs::path& root) { fs::create_directory(root / "game"); }, {""}, "game",
     platform::StartFault::kMissing},
    {"FileMissing", [](const fs::path& root) { fs::create_directory(root / "game"); },
     {"game/viking.exe"}, "game", platform::StartFault::kMissing},
    {"FileIsAFolder",
     [](const fs::path& root) { fs::create_directories(root / "game" / "viking.exe"); },
     {"game/viking.exe"}, "game", platform::StartFault::kIsAFolder},
    {"NotExecutable",
     [](const fs::path& root) {
       // The script is otherwise runnable, which leaves the absent execute permission as the
       // fault.
       WriteGame(root, kMarker, fs::perms::owner_read | fs::perms::owner_write);
     },
     {"game/viking.exe"}, "game", platform::StartFault::kNotExecutable},
    {"ZeroBytes",
     [](const fs::path& root) { WriteGame(root, "", fs::perms::owner_all); },
     {"game/viking.exe"}, "game", platform::StartFault::kNotAProgram},
    {"RandomBytes",
     [](const fs::path& root) {
       WriteGame(root, std::string("\x7a\x01\xff\x10garbage", 11), fs::perms::owner_all);
     },
     {"game/viking.exe"}, "game", platform::StartFault::kNotAProgram},
    {"ScriptWithoutHashBang",
     [](const fs::path& root) { WriteGame(root, "touch ran-here\n", fs::perms::owner_all); },
     {"game/viking.exe"}, "game", platform::StartFault::kNotAProgram},
    {"InterpreterMissing",
     [](const fs::path& root) { WriteGame(root, "#!/nonexistent/sh\n", fs::perms::owner_all); },
     {"game/viking.exe"}, "game", platform::StartFault::kNeedsMissing},
    // The same name beside the starter must not be what runs.
    {"FolderMissing",
     [](const fs::path& root) { WriteFile(root / "viking.exe", kMarker, fs::perms::owner_all); },
     {"game/viking.exe"}, "game", platform::StartFault::kFolderMissing},
    {"FolderIsAFile",
     [](const fs::path& root) {
       // With "game" a plain file, game/viking.exe cannot exist either. The expected fault is the
       // folder's, not kMissing, just as in the case above.
       WriteFile(root / "game", kMarker, fs::perms::owner_all);
       WriteFile(root / "viking.exe", kMarker, fs::perms::owner_all);
     },
     {"game/viking.exe"}, "game", platform::StartFault::kNotAFolder},
    {"BareNameIsNotLookedUpInPath",
     [](const fs::path& root) { fs::create_directory(root / "game"); }, {"sh", "-c", "true"},
     "game", platform::StartFault::kMissing},
};

class FailedStartTest : public testing::TestWithParam<FailedStartCase> {};

TEST_P(FailedStartTest, NamesTheFaultAndStartsNothing) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  GetParam().make(temp.path());
  const fs::path previous = fs::current_path();
  fs::current_path(temp.path());
  const platform::StartFault fault = platform::SpawnDetached(GetParam().argv, GetParam().folder);
  // The current folder belongs to the whole process. It is put back before the checks and before
  // temp removes the folder.
  fs::current_path(previous);
  EXPECT_EQ(fault, GetParam().expected);
  // A failed posix_spawn leaves no child; a fault reported after a start
  // that did happen would show here.
  EXPECT_FALSE(fs::exists(temp.path() / "ran-here")) << "something ran beside the starter";
  EXPECT_FALSE(fs::exists(temp.path() / "game" / "ran-here")) << "something ran in the folder";
}

// GoogleTest accepts letters, digits and underscores in these names and requires them to be
// unique, so a new case needs a name of that form.
INSTANTIATE_TEST_SUITE_P(SpawnDetached, FailedStartTest, testing::ValuesIn(kFailedStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnDetached, FolderThatMayNotBeEnteredStartsNothing) {
  // Root passes the permission check, and the start would then succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  fs::create_directory(temp.path() / "game");
  WriteFile(temp.path() / "game" / "viking.exe", kMarker, fs::perms::owner_all);
  // Entering a folder takes its execute permission; read and write alone do not allow it. The
  // program inside is runnable, so the fault expected is the folder's.
  fs::permissions(temp.path() / "game", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(platform::SpawnDetached({(temp.path() / "game" / "viking.exe").string()},
                                    (temp.path() / "game").string()),
            platform::StartFault::kFolderDenied);
  // Without this, TempFolder could not enter the folder to delete what is in it.
  fs::permissions(temp.path() / "game", fs::perms::owner_all);
}

TEST(StartFaultOfSystemError, ErrnoOfAnExistingFileAsAFault) {
  // These codes are read knowing that the file exists. ENOENT therefore means something the file
  // needs, such as a script's interpreter, and gives kNeedsMissing instead of kMissing. ENOMEM
  // says nothing about the file and becomes kRefused.
  const std::pair<int, platform::StartFault> cases[] = {
      {0, platform::StartFault::kNone},
      {EACCES, platform::StartFault::kNotExecutable},
      {EPERM, platform::StartFault::kNotExecutable},
      {ENOEXEC, platform::StartFault::kNotAProgram},
      {ENOENT, platform::StartFault::kNeedsMissing},
      {ENAMETOOLONG, platform::StartFault::kPathTooLong},
      {EISDIR, platform::StartFault::kIsAFolder},
      {ENOMEM, platform::StartFault::kRefused},
  };
  for (const auto& [code, fault] : cases) {
    EXPECT_EQ(platform::StartFaultOfSystemError(static_cast<std::uint32_t>(code)), fault)
        << "errno " << code;
  }
}

// What the address opener looks for: a runnable xdg-open in one of PATH's
// folders, the empty entry meaning the current one.
TEST(FindOnPath, WalksTheListAsAShellWould) {
  // Being static, it can be used by the lambda below without a capture. It outlives each case, so
  // the loop clears it first.
  static std::vector<std::string> asked;
  const auto runnableInBin = [](const std::string& path) {
    asked.push_back(path);
    return path == "/bin/xdg-open" || path == "./xdg-open-here";
  };
  const struct {
    const char* name;
    const char* path;
    bool found;
    // The exact paths to be tried, in order, which also pins where the search stops. In "::/x" the
    // first empty entry already matches, so /x is not asked. In "/usr/bin:" the trailing colon
    // adds an empty last entry, tried as "./xdg-open-here".
    std::vector<std::string> asked;
  } cases[] = {
      {"xdg-open", "/usr/local/bin:/bin", true, {"/usr/local/bin/xdg-open", "/bin/xdg-open"}},
      {"xdg-open", "/usr/bin", false, {"/usr/bin/xdg-open"}},
      {"xdg-open", "", false, {"./xdg-open"}},
      {"xdg-open-here", "/usr/bin:", true, {"/usr/bin/xdg-open-here", "./xdg-open-here"}},
      {"xdg-open-here", "::/x", true, {"./xdg-open-here"}},
  };
  for (const auto& c : cases) {
    asked.clear();
    EXPECT_EQ(platform::FindOnPath(c.name, c.path, runnableInBin), c.found) << c.path;
    EXPECT_EQ(asked, c.asked) << c.path;
  }
}

}  // namespace
