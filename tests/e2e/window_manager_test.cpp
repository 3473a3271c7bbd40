// The menu's window and the window manager: the functions it offers one
// (no maximise, no resize, its title bar kept), and, with no window manager
// at all, toggle keys that change nothing.
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"
#include "tests/e2e/scaled_frame.h"
#include "tests/e2e/toggle_keys.h"

namespace e2e {
namespace {

// ---- No maximise ----------------------------------------------------------

struct HintsCase {
  const char* name;
  ScreenSize screen;
  const char* dpi;  // null: Xft.dpi not set
  int scale;
};

const HintsCase kHintsCases[] = {
    {"OrdinaryScreen", {1024, 768}, nullptr, 1},
    {"DesktopScaleTwo", kBigScreen, "192", 2},
};

void PrintTo(const HintsCase& hints, std::ostream* out) { *out << hints.name; }

// Motif window-manager hints: flags, functions, decorations (, input mode, status).
constexpr long kMwmHintsFunctions = 1;
constexpr long kMwmFuncAll = 1, kMwmFuncResize = 2, kMwmFuncMove = 4, kMwmFuncMinimize = 8,
               kMwmFuncMaximize = 16, kMwmFuncClose = 32;

class WindowManagerHintsTest : public E2eTest, public ::testing::WithParamInterface<HintsCase> {
 protected:
  ScreenSize XvfbScreen() const override { return GetParam().screen; }
};

TEST_P(WindowManagerHintsTest, WindowIsFixedSizeAndOffersNoMaximiseButKeepsItsTitleBar) {
  const HintsCase& hints = GetParam();
  if (hints.dpi != nullptr) {
    ASSERT_NO_FATAL_FAILURE(SetXftDpi(hints.dpi));
  }
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  StartProgram();
  const Window window = WaitForMenuWindow(kFirstManagedWindowTimeout);
  ASSERT_NE(window, 0u);
  const int width = kWidth * hints.scale, height = kHeight * hints.scale;
  // Openbox publishes what it allows once it manages the window.
  std::vector<std::string> allowed;
  WaitUntil(
      [&] {
        allowed = WindowAtomNames(dpy(), window, "_NET_WM_ALLOWED_ACTIONS");
        return !allowed.empty();
      },
      Ms(5000));

  const Geometry geometry = ClientGeometry(dpy(), window);
  EXPECT_EQ(geometry.width, width);
  EXPECT_EQ(geometry.height, height);
  const SizeHints size = NormalHints(dpy(), window);
  EXPECT_EQ(size.min, std::pair(width, height));
  EXPECT_EQ(size.max, std::pair(width, height));

  const std::vector<long> motif = WindowProperty32(dpy(), window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
  ASSERT_GE(motif.size(), 3u) << "no _MOTIF_WM_HINTS on the window";
  ASSERT_TRUE(motif[0] & kMwmHintsFunctions) << "_MOTIF_WM_HINTS names no functions";
  // With the "all" bit the listed functions are the ones taken away.
  constexpr long kEvery = kMwmFuncResize | kMwmFuncMove | kMwmFuncMinimize | kMwmFuncMaximize | kMwmFuncClose;
  const long offered = motif[1] & kMwmFuncAll ? kEvery & ~motif[1] : motif[1] & kEvery;
  EXPECT_EQ(offered, kMwmFuncMove | kMwmFuncMinimize | kMwmFuncClose)
      << "move, minimise and close only; _MOTIF_WM_HINTS functions = " << motif[1];

  for (const char* absent : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_RESIZE"}) {
    EXPECT_FALSE(Has(allowed, absent)) << "openbox allows " << absent;
  }
  for (const char* present : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE"}) {
    EXPECT_TRUE(Has(allowed, present)) << "openbox does not allow " << present;
  }
  // Decorations as usual: openbox frames the window with a title bar.
  const std::vector<long> extents = WindowProperty32(dpy(), window, "_NET_FRAME_EXTENTS", "CARDINAL");
  ASSERT_EQ(extents.size(), 4u);
  EXPECT_GT(extents[2], 0) << "no title bar above the window";
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowManagerHintsTest, ::testing::ValuesIn(kHintsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No window manager ----------------------------------------------------

// With no window manager to ask for fullscreen, the toggle keys change
// nothing: the window keeps its size and place and asks nothing new of a
// manager (neither every function offered nor its size freed), and the menu
// goes on reacting to input.
class NoWindowManagerTest : public E2eTest {};

TEST_F(NoWindowManagerTest, ToggleKeysChangeNothing) {
  StartProgram();
  const Window window = WaitForMenuWindow();
  ASSERT_NE(window, 0u);
  ASSERT_TRUE(AwaitFocus(window));
  const Geometry before = ClientGeometry(dpy(), window);
  const std::vector<long> motif = WindowProperty32(dpy(), window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
  const SizeHints size = NormalHints(dpy(), window);
  ASSERT_EQ(size.max, std::pair(kWidth, kHeight));

  int step = 0;
  for (const ToggleKeys& keys : kToggles) {
    SCOPED_TRACE(keys.name);
    PressToggle(dpy(), keys);
    // Input is taken in order: the pointer block drawn at its new place
    // shows that the menu has passed the toggle.
    const int y = kNeutralY - 10 * ++step;
    MovePointer(dpy(), window, kNeutralX, y);
    ASSERT_TRUE(WindowPixelBecomes(window, kNeutralX, y, kPointerPixel, 0)) << "the menu must go on";
    const Geometry after = ClientGeometry(dpy(), window);
    EXPECT_EQ(std::tie(after.x, after.y, after.width, after.height),
              std::tie(before.x, before.y, before.width, before.height));
    EXPECT_EQ(WindowProperty32(dpy(), window, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS"), motif);
    const SizeHints now = NormalHints(dpy(), window);
    EXPECT_EQ(now.min, size.min);
    EXPECT_EQ(now.max, size.max);
    EXPECT_FALSE(Has(WindowAtomNames(dpy(), window, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN"));
  }
  EXPECT_TRUE(program().Running()) << ProgramOutput();
}

}  // namespace
}  // namespace e2e
