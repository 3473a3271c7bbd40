// The process, folders and clock on Windows: the program's folder from
// GetModuleFileNameW, wide calls for every path (UTF-8 inside the program),
// the performance counter for the clock, and the system timer at 1 ms while
// the program runs, so that a sleep until the next frame wakes on time. The
// menu holds a named mutex while it runs, by which the installer and the
// uninstaller know not to touch its files.
#include "core/system_host.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdlib>

#include "rules/folder_form.h"
#include "core/win32/wide_text.h"

namespace platform {
namespace {

constexpr UINT kTimerResolutionMs = 1;
// In the global namespace, so that a menu in another person's session counts
// too; installer.nsi names the same object.
constexpr wchar_t kRunningMutexName[] = L"Global\\PocketPastimesMenuRunning";

void EndTimerResolution() { timeEndPeriod(kTimerResolutionMs); }

// The path can be longer than MAX_PATH; the buffer grows until it fits.
std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() > 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::string folderFailure;

// The program's path may come with the long-path prefix (Wine hands it so
// for a network share), which the current directory does not take.
void EnterProgramFolder() {
  std::wstring folder = ProgramFile();
  const std::size_t slash = folder.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return;
  folder.resize(slash);
  const std::wstring form = CurrentDirectoryForm(folder);
  if (!SetCurrentDirectoryW(form.c_str()))
    folderFailure = "its folder " + Utf8FromWide(form) + " could not be entered";
}

// The handle is never closed: Windows releases the mutex when the process
// ends, however it ends. Without it the menu still runs; only the installer's
// check is lost.
void HoldRunningMutex() { CreateMutexW(nullptr, FALSE, kRunningMutexName); }

}  // namespace

void PrepareProcess() {
  if (timeBeginPeriod(kTimerResolutionMs) == TIMERR_NOERROR) std::atexit(EndTimerResolution);
  HoldRunningMutex();
  EnterProgramFolder();
}

const std::string& ProgramFolderFailure() { return folderFailure; }

std::string CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::wstring wide(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, wide.data());
  if (length == 0 || length >= size) return "C:/";
  wide.resize(length);
  std::string folder = Utf8FromWide(wide);
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  return folder;
}

bool PathExists(const std::string& path) {
  return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EnterFolder(const std::string& path) {
  return SetCurrentDirectoryW(WideFromUtf8(path).c_str()) != 0;
}

std::uint64_t MonotonicNowMs() {
  LARGE_INTEGER frequency{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const auto ticks = static_cast<std::uint64_t>(now.QuadPart);
  const auto perSecond = static_cast<std::uint64_t>(frequency.QuadPart);
  return ticks / perSecond * 1000u + ticks % perSecond * 1000u / perSecond;
}

// Sleep counts whole timer periods (1 ms here), and may wake a little early
// or late: it is asked again until the clock has reached the deadline.
void SleepUntilMonotonicMs(std::uint64_t deadlineMs) {
  for (std::uint64_t now = MonotonicNowMs(); now < deadlineMs; now = MonotonicNowMs())
    Sleep(static_cast<DWORD>(deadlineMs - now));
}

// The shell opens addresses; when it has no handler for one, the call
// itself fails and says so.
std::string MissingAddressOpener() { return {}; }

// Windows' message box belongs to this process and ends with it.
void PrepareForFailureBox() {}

}  // namespace platform
