// Stands in for a game in the Windows build's end-to-end tests: writes down
// how it was started (its working folder and command line, as UTF-8) for a
// test to read, stays up past the menu's end, writes that it is ending, then
// ends with 0. The Windows twin of probe_game.cpp, whose descriptors and
// sessions have no counterpart here.
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Long enough to outlive the menu that started it: under Wine without a
// window manager the menu's window takes two seconds to go.
constexpr DWORD kStayMs = 4000;

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(std::size_t(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

std::wstring CurrentDirectory() {
  std::vector<wchar_t> buffer(GetCurrentDirectoryW(0, nullptr) + 1);
  const DWORD length = GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
  return std::wstring(buffer.data(), length < buffer.size() ? length : 0);
}

// PROBE_OUT as the test gives it: a host path, which Wine shows on drive Z:.
std::wstring RecordPath() {
  std::vector<wchar_t> buffer(32768);
  const DWORD length = GetEnvironmentVariableW(L"PROBE_OUT", buffer.data(), DWORD(buffer.size()));
  std::wstring path = length > 0 && length < buffer.size() ? std::wstring(buffer.data(), length)
                                                           : L"probe-record.txt";
  if (path.front() == L'/') path = L"Z:" + path;
  return path;
}

// Written whole and renamed into place: a reader never sees half a record.
void WriteWhole(const std::wstring& path, const std::string& text) {
  const std::wstring partial = path + L".partial";
  const HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

int main() {
  const std::wstring path = RecordPath();
  WriteWhole(path, "pid=" + std::to_string(GetCurrentProcessId()) + "\ncwd=" +
                       Utf8(CurrentDirectory()) + "\ncmdline=" + Utf8(GetCommandLineW()) +
                       "\nend=1\n");
  Sleep(kStayMs);
  WriteWhole(path + L".ended", "end=1\n");
  return 0;
}
