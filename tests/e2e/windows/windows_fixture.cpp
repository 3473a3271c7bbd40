// The Windows build's fixture at work: the run's Wine prefix, the staged
// Windows folder, and what differs in driving a program under Wine (where
// the keyboard's focus lies, how long a start takes).
#include "tests/e2e/windows/windows_fixture.h"

#include <cstdlib>

namespace e2e {

WineRun* const wineRun = static_cast<WineRun*>(::testing::AddGlobalTestEnvironment(new WineRun));

void WineRun::SetUp() {
  const char* build = std::getenv(kBuildVariable);
  if (build == nullptr || *build == '\0') return;
  buildDir_ = build;
  scratch_ = std::make_unique<support::ScratchDir>("pocket-wine-");
  if (scratch_->path().empty()) {
    error_ = "cannot make a scratch folder for the Wine prefix";
    return;
  }
  error_ = CreateWinePrefix(prefix());
}

void WineRun::TearDown() {
  if (scratch_ && !scratch_->path().empty()) StopWineServer(prefix(), scratch_->path() / "wineserver.log");
  scratch_.reset();
}

void WindowsBuildTest::SetUp() {
  if (wineRun->buildDir().empty()) {
    GTEST_SKIP() << kBuildVariable << " is not set: give it the Windows build's folder "
                 << "(make windows; make test-windows does both)";
  }
  ASSERT_EQ(wineRun->error(), "");
  wineUsed_ = true;
  ProbeMenuTest::SetUp();
}

void WindowsBuildTest::TearDown() {
  // Before the X server goes: Wine's processes would linger on a lost display.
  if (wineUsed_ && !temp().empty()) StopWineServer(Prefix(), temp() / "wineserver.log");
  ProbeMenuTest::TearDown();
}

ProgramBuild WindowsBuildTest::Build() const {
  const fs::path build = wineRun->buildDir();
  return {build / "dist", "pocket-pastimes.exe", build / "e2e/probe_game.exe",
          "Pocket Spiele Übersicht", {"wine"}, WineEnvironment(Prefix())};
}

// Wine sets no X focus of its own: without a window manager the focus stays
// with the pointer (PointerRoot), and keys go to the window under it, which
// Wine hands to its active window. Under a window manager the window holds
// the focus, as on Linux.
::testing::AssertionResult WindowsBuildTest::AwaitFocus(Window window, Ms timeout) const {
  const bool focused = WaitUntil(
      [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy(), &focus, &revert);
        return focus == window || (focus == PointerRoot && PointerIsIn(window));
      },
      timeout);
  if (focused) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "keys would not reach the menu's window";
}

bool WindowsBuildTest::PointerIsIn(Window window) const {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned buttons = 0;
  const Geometry area = ClientGeometry(dpy(), window);
  return XQueryPointer(dpy(), window, &root, &child, &rootX, &rootY, &x, &y, &buttons) && x >= 0 &&
         y >= 0 && x < area.width && y < area.height;
}

void WindowsBuildTest::UseTestBuild() const {
  fs::copy_file(wineRun->buildDir() / "e2e/test_menu.exe", stage().executable(),
                fs::copy_options::overwrite_existing);
}

Window WindowsBuildTest::StartMenuDrawing(const WineDrawing& drawing) {
  UseTestBuild();
  ProgramOptions options = MenuOptions();
  options.env.emplace_back("WINEDLLOVERRIDES", WineDllOverrides(drawing.unavailable));
  const Window window = StartMenu(options);
  const auto drew = DrewWith(drawing.drawsWith);
  EXPECT_TRUE(drew);
  return drew ? window : 0;
}

std::string WindowsBuildTest::WindowsPathOfGame(int index, bool withExe) const {
  fs::path path = stage().dir() / "games" / kGames[index].dir;
  if (withExe) path /= kGames[index].exe;
  return WindowsPathOf(path);
}

::testing::AssertionResult WindowsBuildTest::ClickAt(Window window, int x, int y) {
  auto shown = PointerShownAt(window, x, y);
  if (shown) Click(dpy(), Button1);
  return shown;
}

::testing::AssertionResult WindowsBuildTest::SelectGame(Window window, int index) {
  auto clicked = ClickAt(window, kListX, ListY(index));
  return clicked ? PreviewShown(window, index) : clicked;
}

bool WindowsBuildTest::WaitForOpenerCalls(std::size_t count) const {
  return WaitUntil([&] { return OpenerCalls().size() >= count; }, Ms(15000), Ms(10));
}

// Wine tells the program the new size before it has resized the X window
// OpenGL draws into, and sends no paint when it has: now and then the first
// fullscreen frame is drawn into the old 800 x 600 and stays so until the
// next change. A pointer move makes one; then the frame fills the screen,
// and the pointer is drawn where it maps to. A move made while the toggle
// settles is dropped with the toggle's own: moved again, to the next pixel
// and back, until one shows.
bool WindowsBuildTest::PointerShownInFullscreen(Window window, const FramePlacement& frame) {
  int moves = 0;
  const auto pointerShown = [&] {
    const int x = kNeutralX + (moves++ % 2);
    MovePointer(dpy(), window, frame.FirstColumnOf(x), frame.FirstRowOf(kNeutralY));
    return WindowPixelBecomes(window, frame.MiddleColumnOf(x), frame.MiddleRowOf(kNeutralY),
                              kPointerPixel, 0, Ms(500));
  };
  return WaitUntil([&] { return bool(pointerShown()); }, Ms(10000), Ms(0));
}

}  // namespace e2e
