// The fixture of the Windows build's end-to-end tests: the run's one Wine
// prefix (made before the first test, removed after the last) and a test
// that stages the Windows build's folder under a name with a space and
// non-ASCII letters, makes every game the Windows probe game and runs the
// menu through Wine. The tests themselves hold what the menu should do.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/probe_menu.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/windows/wine_prefix.h"
#include "tests/support/process.h"

namespace e2e {

// The build tree of `make windows`, given by `make test-windows`.
inline constexpr const char* kBuildVariable = "POCKET_WINDOWS_BUILD";

// The run's one Wine prefix: made before the first test (a quarter of a
// minute), its server stopped and the prefix removed after the last. Nothing
// is made when kBuildVariable is unset.
class WineRun : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

  const fs::path& buildDir() const { return buildDir_; }
  fs::path prefix() const { return scratch_->path() / "prefix"; }
  const std::string& error() const { return error_; }

 private:
  fs::path buildDir_;
  std::unique_ptr<support::ScratchDir> scratch_;
  std::string error_;
};

// Registered with GoogleTest as a global environment.
extern WineRun* const wineRun;

// How the menu comes to draw under Wine: which DLLs are taken away
// (comma-separated, WineDllOverrides), and which of SDL's renderers the menu
// must then draw with.
struct WineDrawing {
  const char* name;
  const char* unavailable;
  const char* drawsWith;
};

inline void PrintTo(const WineDrawing& c, std::ostream* out) { *out << c.name; }

// Wine's Direct3D 9, as most PCs have; Direct3D 11 in its place; and no GPU
// interface at all (no Direct3D, no OpenGL): the software path.
inline constexpr WineDrawing kWineDrawings[] = {
    {"Direct3D9", "", "direct3d"},
    {"WithoutDirect3D9", "d3d9", "direct3d11"},
    {"WithoutAnyGpuInterface", "d3d9,d3d11,d3d12,opengl32", "software"},
};

// The Windows build's folder staged and started through Wine in the run's
// prefix (or a copy a fixture makes), whose Windows processes all end with
// the test; skipped when there is no Windows build to run.
class WindowsBuildTest : public ProbeMenuTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  virtual fs::path Prefix() const { return wineRun->prefix(); }
  ProgramBuild Build() const override;
  // A cold Wine takes seconds to start its own services first.
  Ms MenuWindowTimeout() const override { return Ms(60000); }
  ::testing::AssertionResult AwaitFocus(Window window, Ms timeout = Ms(5000)) const override;

  // The game's folder (or its executable) as the game sees it under Wine.
  std::string WindowsPathOfGame(int index, bool withExe) const;

  // Puts the Windows build's test build of the menu, which names the
  // renderer it draws with, in place of the staged program.
  void UseTestBuild() const;
  // The test build started with `drawing`'s DLLs taken away, as StartMenu
  // starts it; 0 when it did not come up idle and focused, or drew with
  // another renderer than `drawing` says (the test has failed then).
  Window StartMenuDrawing(const WineDrawing& drawing);

  ::testing::AssertionResult ClickAt(Window window, int x, int y);
  // Clicks list button `index` and waits for its preview in the panel.
  ::testing::AssertionResult SelectGame(Window window, int index);
  bool WaitForOpenerCalls(std::size_t count) const;
  // Moves the pointer onto the background of the fullscreen `frame` until a
  // frame shows it there; false when none does within ten seconds.
  bool PointerShownInFullscreen(Window window, const FramePlacement& frame);

 private:
  bool PointerIsIn(Window window) const;

  bool wineUsed_ = false;
};

}  // namespace e2e
