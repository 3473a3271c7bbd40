// Starting a game on Windows with CreateProcessW: the program's full path
// both as the file to run and, quoted, as the command line, its folder's
// full path as the working directory; no search of PATH, no shell. The
// menu's own current directory never changes.
#include "core/spawn.h"

#include <windows.h>

#include "core/win32/wide_text.h"

namespace platform {
namespace {

// CreateProcessW takes neither a program path nor a working directory of
// MAX_PATH or more, long-path awareness or not (Wine crashed inside it on
// one); such a start is refused here, before the call.
constexpr std::size_t kLongestProgram = MAX_PATH - 1;
// A working directory also needs room for the slash Windows adds to it.
constexpr std::size_t kLongestFolder = MAX_PATH - 2;

std::wstring FullPath(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  return full;
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// The folder and the file are looked at first, so each fault names the
// right one and a folder that cannot be entered starts nothing.
StartFault CheckFolder(const std::wstring& folder) {
  if (folder.size() > kLongestFolder) return StartFault::kPathTooLong;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return GetLastError() == ERROR_ACCESS_DENIED ? StartFault::kFolderDenied
                                                 : StartFault::kFolderMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? StartFault::kNone : StartFault::kNotAFolder;
}

StartFault CheckProgram(const std::wstring& program) {
  if (program.size() > kLongestProgram) return StartFault::kPathTooLong;
  const DWORD attributes = GetFileAttributesW(program.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return IsMissingError(GetLastError()) ? StartFault::kMissing : StartFault::kNotExecutable;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? StartFault::kIsAFolder : StartFault::kNone;
}

// Each word in double quotes, as the game's C runtime splits it again. The
// words come from the menu's own splitter, which leaves no quote in a word.
std::wstring CommandLineOf(const std::wstring& program, const std::vector<std::string>& argv) {
  std::wstring line = L"\"" + program + L"\"";
  for (std::size_t i = 1; i < argv.size(); ++i) line += L" \"" + WideFromUtf8(argv[i]) + L"\"";
  return line;
}

// The game shows its window normally, inherits no handle of the menu's (the
// font and picture files are none of its business), starts in its folder
// and, where the menu runs inside a job that would end its processes with
// it, leaves that job.
bool Create(const std::wstring& program, std::wstring& line, const std::wstring& folder,
            DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      folder.c_str(), &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

StartFault StartFaultOfSystemError(std::uint32_t code) {
  switch (code) {
    case ERROR_SUCCESS: return StartFault::kNone;
    case ERROR_FILE_NOT_FOUND: return StartFault::kMissing;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return StartFault::kFolderMissing;
    case ERROR_ACCESS_DENIED: return StartFault::kNotExecutable;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MARKED_INVALID:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_BAD_FORMAT: return StartFault::kNotAProgram;
    case ERROR_MOD_NOT_FOUND:
    case ERROR_DLL_NOT_FOUND: return StartFault::kNeedsMissing;
    case ERROR_FILENAME_EXCED_RANGE: return StartFault::kPathTooLong;
    default: return StartFault::kRefused;
  }
}

StartFault SpawnDetached(const std::vector<std::string>& argv, const std::string& folder) {
  if (argv.empty() || argv.front().empty()) return StartFault::kMissing;
  const std::wstring fullFolder = FullPath(folder);
  if (const StartFault fault = CheckFolder(fullFolder); fault != StartFault::kNone) return fault;
  const std::wstring program = FullPath(argv.front());
  if (const StartFault fault = CheckProgram(program); fault != StartFault::kNone) return fault;
  std::wstring line = CommandLineOf(program, argv);
  const DWORD flags = CREATE_NEW_PROCESS_GROUP;
  if (Create(program, line, fullFolder, flags | CREATE_BREAKAWAY_FROM_JOB)) return StartFault::kNone;
  DWORD error = GetLastError();
  // A job that allows no breakaway refuses the first try; a job that is not
  // set to end its processes with the menu lets the game run on all the same.
  if (error == ERROR_ACCESS_DENIED) {
    if (Create(program, line, fullFolder, flags)) return StartFault::kNone;
    error = GetLastError();
  }
  return StartFaultOfSystemError(error);
}

}  // namespace platform
