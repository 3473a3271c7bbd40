// The program's entry: prepares the process the way the menu expects it (a
// UTF-8 locale, its own folder as the current directory, the real system
// hooks), then hands over to the menu and ends the program when it returns.
// On Windows SDL's own WinMain starts the program (arguments in UTF-8) and
// calls this main, which SDL_main.h renames; elsewhere it changes nothing.
#include <SDL_main.h>

#include "backend/system_hooks.h"
#include "core/system_host.h"
#include "platform/program.h"
#include "sdl/system_sdl.h"
#include "platform/system.h"

int main(int /*argc*/, char* /*argv*/[]) {
  platform::PrepareProcess();
  platform::SetSystemHooks(platform::SdlSystemHooks());
  ProgramMain();
  platform::EndProgram();
}
