// Starting a game on Windows with CreateProcessW: the program's full path
// both as the file to run and, quoted, as the command line; no search of
// PATH, no shell.
#include "platform/core/spawn.h"

#include <windows.h>

#include "platform/core/win32/wide_text.h"

namespace platform {
namespace {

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

// Each word in double quotes, as the game's C runtime splits it again. The
// words come from the menu's own splitter, which leaves no quote in a word.
std::wstring CommandLineOf(const std::wstring& program, const std::vector<std::string>& argv) {
  std::wstring line = L"\"" + program + L"\"";
  for (std::size_t i = 1; i < argv.size(); ++i) line += L" \"" + WideFromUtf8(argv[i]) + L"\"";
  return line;
}

// The game shows its window normally, inherits no handle of the menu's (the
// font and picture files are none of its business), starts in the current
// directory and, where the menu runs inside a job that would end its
// processes with it, leaves that job.
bool Create(const std::wstring& program, std::wstring& line, DWORD flags) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  const std::wstring program = FullPath(argv.front());
  std::wstring line = CommandLineOf(program, argv);
  const DWORD flags = CREATE_NEW_PROCESS_GROUP;
  if (Create(program, line, flags | CREATE_BREAKAWAY_FROM_JOB)) return true;
  // A job that allows no breakaway refuses the first try; a job that is not
  // set to end its processes with the menu lets the game run on all the same.
  return GetLastError() == ERROR_ACCESS_DENIED && Create(program, line, flags);
}

}  // namespace platform
