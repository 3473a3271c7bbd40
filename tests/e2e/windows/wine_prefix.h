// Wine for the Windows build's end-to-end tests: a throw-away prefix made
// with wineboot (once per run of the tests: it takes a quarter of a minute),
// copied for a test that changes its registry, the programs Wine runs given
// that prefix, and its wineserver stopped after each test so that no Windows
// process outlives it. It knows nothing of the menu.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"

namespace e2e {

// What every Wine run gets: the prefix, and Wine's own chatter off.
std::vector<std::pair<std::string, std::string>> WineEnvironment(const fs::path& prefix);

// WINEDLLOVERRIDES as WineEnvironment has it, with the DLLs named in
// `unavailable` (comma-separated, e.g. "d3d9,d3d11") also off: a program
// then finds them missing, as on a system without them.
std::string WineDllOverrides(const std::string& unavailable = "");

// Makes a prefix at `prefix` (wineboot -i, no display) and waits for its
// wineserver to end; an empty string, or what went wrong with wineboot's log.
std::string CreateWinePrefix(const fs::path& prefix);

// Runs a Windows command-line tool (e.g. reg) through Wine in `prefix` on
// `display` to its end, its output to `log`; the exit code as RunTool gives it.
int RunWineTool(const fs::path& prefix, const std::vector<std::string>& argv,
                const std::string& display, const fs::path& log, Ms timeout);

// Ends every Windows process of the prefix and its wineserver (wineserver
// -k), and waits until the server is gone.
void StopWineServer(const fs::path& prefix, const fs::path& log);

// Where a Windows program under Wine sees a host path: drive Z: is the
// host's root.
std::string WindowsPathOf(const fs::path& hostPath);

}  // namespace e2e
