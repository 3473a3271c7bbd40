// Wine prefixes for the Windows build's tests: made, used and stopped with
// Wine's own tools, each run to its end with its output in a file (never a
// pipe: Wine's service processes would hold it open).
#include "tests/e2e/windows/wine_prefix.h"

namespace e2e {
namespace {

// A wineboot on a loaded two-core machine takes half a minute; the limit
// only stops a hung one.
constexpr Ms kWinebootTimeout{180000};
constexpr Ms kServerTimeout{30000};

int RunInPrefix(const fs::path& prefix, const std::vector<std::string>& argv,
                const std::optional<std::string>& display, const fs::path& log, Ms timeout) {
  return RunTool(argv, display, log, timeout, WineEnvironment(prefix));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> WineEnvironment(const fs::path& prefix) {
  // winemenubuilder would write menu entries and file types into the
  // person's own home. Wine names the host's files in the locale's character
  // set: without a UTF-8 locale (a clean environment has none) the program
  // folder's "Ü" could not be named.
  return {{"WINEPREFIX", prefix.string()}, {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", WineDllOverrides()}, {"LC_ALL", "C.UTF-8"}};
}

std::string WineDllOverrides(const std::string& unavailable) {
  std::string overrides = "winemenubuilder.exe=d";
  if (!unavailable.empty()) overrides += ";" + unavailable + "=d";
  return overrides;
}

std::string CreateWinePrefix(const fs::path& prefix) {
  const fs::path log = prefix.parent_path() / "wineboot.log";
  const int boot = RunInPrefix(prefix, {"wineboot", "-i"}, std::nullopt, log, kWinebootTimeout);
  const int wait = RunInPrefix(prefix, {"wineserver", "-w"}, std::nullopt, log, kServerTimeout);
  if (boot == 0 && wait == 0 && fs::exists(prefix / "system.reg")) return {};
  return "wineboot -i " + DescribeExit(boot) + ", wineserver -w " + DescribeExit(wait) +
         "; its log:\n" + ReadFile(log);
}

int RunWineTool(const fs::path& prefix, const std::vector<std::string>& argv,
                const std::string& display, const fs::path& log, Ms timeout) {
  std::vector<std::string> command{"wine"};
  command.insert(command.end(), argv.begin(), argv.end());
  return RunInPrefix(prefix, command, display, log, timeout);
}

void StopWineServer(const fs::path& prefix, const fs::path& log) {
  RunInPrefix(prefix, {"wineserver", "-k"}, std::nullopt, log, kServerTimeout);
  RunInPrefix(prefix, {"wineserver", "-w"}, std::nullopt, log, kServerTimeout);
}

std::string WindowsPathOf(const fs::path& hostPath) {
  std::string path = "Z:" + hostPath.string();
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

}  // namespace e2e
