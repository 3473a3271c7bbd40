// The Windows side of starting a game: a real program started in its own
// folder, every way a start can fail named for what is wrong with nothing
// started, and the system's error codes as faults. Built for Windows only;
// spawn_test.cpp covers the POSIX side.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/spawn.h"

namespace {

namespace fs = std::filesystem;
using platform::StartFault;

// The stand-in game is a copy of this test program (linked statically, so it
// runs from any folder), told to run no test and to write its report to
// "ran-here" in the folder it runs in: beside the starter, where a folder
// that was not entered would have run it, or in the game's folder.
const std::vector<std::string> kMarkerArguments = {"--gtest_filter=-*",
                                                   "--gtest_output=xml:ran-here"};

fs::path ThisProgram() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// A start that did happen leaves its mark within this long, even on a busy
// machine under Wine (a fifth of a second there when idle).
constexpr auto kMarkWithin = std::chrono::seconds(20);
// How long a failed start is watched for a mark it should never leave.
constexpr auto kNoMarkFor = std::chrono::seconds(2);

bool MarkAppears(const fs::path& folder, std::chrono::steady_clock::duration within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (fs::exists(folder / "ran-here")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fs::exists(folder / "ran-here");
}

// The long names are written through the \\?\ form, which the file calls
// take at any length.
fs::path Unlimited(const fs::path& path) {
  fs::path full = fs::absolute(path);
  return L"\\\\?\\" + full.make_preferred().wstring();
}

// fs::remove_all stops at the long names; the wide calls on the \\?\ form
// do not.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      RemoveTree(path + L"\\" + name);
    else
      DeleteFileW((path + L"\\" + name).c_str());
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  RemoveDirectoryW(path.c_str());
}

void PlaceMarker(const fs::path& program) {
  fs::copy_file(ThisProgram(), Unlimited(program));
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  HANDLE file = CreateFileW(Unlimited(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_EQ(written, bytes.size());
}

// Relative names longer than the limit: whatever the scratch folder's own
// path, the full path is longer still.
const std::string kLongFolder = "game/" + std::string(200, 'f') + "/" + std::string(60, 'g');
const std::string kLongProgram = "game/" + std::string(250, 'p') + ".exe";

// A scratch folder of the test's own in the temporary folder, made the
// current directory (the game's paths are relative to it, as the menu's
// are to its folder), removed with the fixture and the directory put back.
class SpawnWin32Test : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    root_ = fs::temp_directory_path() / ("Pocket spawn " + name);
    RemoveTree(Unlimited(root_).wstring());
    fs::create_directories(root_);
    before_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(before_);
    RemoveTree(Unlimited(root_).wstring());
  }

  fs::path root_;
  fs::path before_;
};

TEST_F(SpawnWin32Test, StartsTheProgramByItsPathInItsFolder) {
  fs::create_directory(root_ / "game folder");
  PlaceMarker(root_ / "game folder" / "my game.exe");
  std::vector<std::string> argv = {"game folder/my game.exe"};
  argv.insert(argv.end(), kMarkerArguments.begin(), kMarkerArguments.end());

  EXPECT_EQ(platform::SpawnDetached(argv, "game folder"), StartFault::kNone);
  EXPECT_TRUE(fs::equivalent(fs::current_path(), root_)) << "the starter's own folder changed";
  EXPECT_TRUE(MarkAppears(root_ / "game folder", kMarkWithin)) << "the game never ran there";
  EXPECT_FALSE(fs::exists(root_ / "ran-here")) << "the game ran beside the starter";
}

struct FailedStartCase {
  const char* name;
  // Makes the game folder and what is in it, inside the scratch folder.
  void (*make)(const fs::path& root);
  std::string program;
  std::string folder;
  StartFault expected;
};

void PrintTo(const FailedStartCase& c, std::ostream* out) { *out << c.name; }

void MakeGame(const fs::path& root) { fs::create_directory(root / "game"); }

const FailedStartCase kFailedStarts[] = {
    {"FileMissing", MakeGame, "game/viking.exe", "game", StartFault::kMissing},
    {"FileIsAFolder",
     [](const fs::path& root) { fs::create_directories(root / "game" / "viking.exe"); },
     "game/viking.exe", "game", StartFault::kIsAFolder},
    {"ZeroBytes",
     [](const fs::path& root) {
       MakeGame(root);
       WriteBytes(root / "game" / "viking.exe", "");
     },
     "game/viking.exe", "game", StartFault::kNotAProgram},
    {"RandomBytes",
     [](const fs::path& root) {
       MakeGame(root);
       WriteBytes(root / "game" / "viking.exe", std::string("\x7a\x01\xff\x10garbage", 11));
     },
     "game/viking.exe", "game", StartFault::kNotAProgram},
    // The same name beside the starter must not be what runs.
    {"FolderMissing", [](const fs::path& root) { PlaceMarker(root / "viking.exe"); },
     "game/viking.exe", "game", StartFault::kFolderMissing},
    {"FolderIsAFile",
     [](const fs::path& root) {
       WriteBytes(root / "game", "not a folder");
       PlaceMarker(root / "viking.exe");
     },
     "game/viking.exe", "game", StartFault::kNotAFolder},
    // A real program past the length limit is refused, not handed to the
    // system (under Wine that could crash the menu).
    {"ProgramPathTooLong",
     [](const fs::path& root) {
       MakeGame(root);
       PlaceMarker(root / kLongProgram);
     },
     kLongProgram, "game", StartFault::kPathTooLong},
    {"FolderPathTooLong",
     [](const fs::path& root) {
       fs::create_directories(Unlimited(root / kLongFolder));
       PlaceMarker(root / kLongFolder / "viking.exe");
     },
     kLongFolder + "/viking.exe", kLongFolder, StartFault::kPathTooLong},
};

class FailedStartTest : public SpawnWin32Test,
                        public testing::WithParamInterface<FailedStartCase> {};

TEST_P(FailedStartTest, NamesTheFaultAndStartsNothing) {
  GetParam().make(root_);
  ASSERT_FALSE(HasFatalFailure());
  std::vector<std::string> argv = {GetParam().program};
  argv.insert(argv.end(), kMarkerArguments.begin(), kMarkerArguments.end());

  EXPECT_EQ(platform::SpawnDetached(argv, GetParam().folder), GetParam().expected);
  EXPECT_FALSE(MarkAppears(root_, kNoMarkFor)) << "something ran beside the starter";
  EXPECT_FALSE(fs::exists(Unlimited(root_ / "game" / "ran-here"))) << "something ran in the folder";
  if (GetParam().folder == kLongFolder) {
    EXPECT_FALSE(fs::exists(Unlimited(root_ / kLongFolder / "ran-here")))
        << "something ran in the long folder";
  }
}

INSTANTIATE_TEST_SUITE_P(SpawnDetached, FailedStartTest, testing::ValuesIn(kFailedStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartFaultOfSystemError, WindowsErrorCodeOfAFailedStartAsAFault) {
  const std::pair<DWORD, StartFault> cases[] = {
      {ERROR_SUCCESS, StartFault::kNone},
      {ERROR_FILE_NOT_FOUND, StartFault::kMissing},
      {ERROR_PATH_NOT_FOUND, StartFault::kFolderMissing},
      {ERROR_DIRECTORY, StartFault::kFolderMissing},
      {ERROR_ACCESS_DENIED, StartFault::kNotExecutable},
      {ERROR_BAD_EXE_FORMAT, StartFault::kNotAProgram},
      {ERROR_EXE_MARKED_INVALID, StartFault::kNotAProgram},
      {ERROR_INVALID_EXE_SIGNATURE, StartFault::kNotAProgram},
      {ERROR_EXE_MACHINE_TYPE_MISMATCH, StartFault::kNotAProgram},
      {ERROR_BAD_FORMAT, StartFault::kNotAProgram},
      {ERROR_MOD_NOT_FOUND, StartFault::kNeedsMissing},
      {ERROR_DLL_NOT_FOUND, StartFault::kNeedsMissing},
      {ERROR_FILENAME_EXCED_RANGE, StartFault::kPathTooLong},
      {ERROR_NOT_ENOUGH_MEMORY, StartFault::kRefused},
      {ERROR_INVALID_PARAMETER, StartFault::kRefused},
  };
  for (const auto& [code, fault] : cases) {
    EXPECT_EQ(platform::StartFaultOfSystemError(code), fault) << "error " << code;
  }
}

}  // namespace
