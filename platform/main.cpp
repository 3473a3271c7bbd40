// The program's entry: prepares the process the way the menu expects it (a
// UTF-8 locale, its own folder as the current directory, the real system
// hooks), then hands over to the menu and ends the program when it returns.
#include <unistd.h>

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <string>

#include "launcher/menu.h"
#include "platform/backend/system_hooks.h"
#include "platform/sdl/system_sdl.h"
#include "platform/system.h"

namespace {

// The window title reaches the window manager intact only under a UTF-8
// character type.
void UseUtf8Locale() {
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The menu's art is found relative to the program file, wherever the program
// was started from. The link is resolved, so a symlink to the program leads
// to the real program folder.
void EnterProgramFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return;
  std::string folder(path, static_cast<std::size_t>(length));
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return;
  folder.resize(slash == 0 ? 1 : slash);
  // Should this fail, the menu's art is missing and start-up says so.
  [[maybe_unused]] const int ignored = chdir(folder.c_str());
}

}  // namespace

int main() {
  UseUtf8Locale();
  EnterProgramFolder();
  platform::SetSystemHooks(platform::SdlSystemHooks());
  ProgramMain();
  platform::EndProgram();
}
