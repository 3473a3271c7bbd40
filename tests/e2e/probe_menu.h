// The menu at its own size (1 x on a 1024 x 768 screen) with every game
// replaced by the probe game, as the tests of clicks, keys and pads start it:
// focused, idle, the pointer on the background. The twice-size desktop is
// DoubleDensityTest's (scaled_frame.h).
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/menu_facts.h"

namespace e2e {

class ProbeMenuTest : public E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    if (HasFatalFailure()) return;
    // Every game is the probe, so whichever one starts says so.
    for (const CatalogueGame& game : kGames) stage().InstallProbeGame(game.dir, game.exe);
    probeRecord_ = temp() / "probe-record.txt";
  }

  // Where a started game writes how it was started.
  const fs::path& probeRecord() const { return probeRecord_; }

  // The menu's options with a started game's record going to probeRecord().
  ProgramOptions MenuOptions() const {
    ProgramOptions options = DefaultOptions();
    options.env.emplace_back("PROBE_OUT", probeRecord_.string());
    return options;
  }

  // Starts the menu, waits for it to hold the input focus and for its idle
  // panel with the pointer on the background; 0 when that never shows.
  Window StartMenu(const ProgramOptions& options) {
    StartProgram(options);
    const Window window = WaitForMenuWindow();
    if (window == 0) return 0;
    const auto focused = AwaitFocus(window);
    EXPECT_TRUE(focused);
    const auto pointer = PointerShownAt(window, kNeutralX, kNeutralY);
    EXPECT_TRUE(pointer);
    const auto idle = IdlePanelShown(window);
    EXPECT_TRUE(idle) << "the menu must start with the idle panel";
    return focused && pointer && idle ? window : 0;
  }
  Window StartMenu() { return StartMenu(MenuOptions()); }

  // Moves the pointer and waits for the frame that shows the pointer pixel
  // there: the hover state that a click acts on is then the one for this
  // position.
  ::testing::AssertionResult PointerShownAt(Window window, int x, int y) {
    MovePointer(dpy(), window, x, y);
    return WindowPixelBecomes(window, x, y, kPointerPixel, 0);
  }

  // The pixel that a picture centred on the panel shows at the probe point.
  Rgb PanelProbeOf(const fs::path& relative) {
    const auto picture = LoadPngFile(stage().dir() / relative);
    EXPECT_TRUE(picture.has_value()) << relative << " does not decode";
    if (!picture) return {};
    return picture->At(picture->width - picture->width / 2 + kProbeX - kPanelX,
                       picture->height - picture->height / 2 + kProbeY - kPanelY);
  }

  static fs::path PreviewOf(int index) {
    return fs::path("menu/previews") / (std::string(kGames[index].dir) + ".png");
  }

  ::testing::AssertionResult IdlePanelShown(Window window) {
    return WindowPixelBecomes(window, kProbeX, kProbeY, PanelProbeOf("menu/previews/blurb.png"),
                              kTolerance);
  }

  ::testing::AssertionResult PreviewShown(Window window, int index) {
    const fs::path preview = PreviewOf(index);
    const Rgb expected = PanelProbeOf(preview);
    if (Near(expected, PanelProbeOf("menu/previews/blurb.png"), kTolerance)) {
      return ::testing::AssertionFailure() << preview << " and the idle picture are too alike";
    }
    return WindowPixelBecomes(window, kProbeX, kProbeY, expected, kTolerance);
  }

  std::vector<std::vector<std::string>> OpenerCalls() const { return ReadOpenerCalls(openerLog()); }

  // What the desktop's opener is handed for game `index`'s help page: its
  // file: address in the staged folder, every byte but the unreserved
  // characters and "/" percent-encoded.
  std::string HelpAddressOf(int index) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string path = fs::canonical(stage().dir()).string() + "/games/" + kGames[index].dir + "/about.html";
    std::string address = "file://";
    for (const char c : path) {
      const auto byte = static_cast<unsigned char>(c);
      if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
        address += c;
      } else {
        address += '%';
        address += kHex[byte >> 4];
        address += kHex[byte & 15];
      }
    }
    return address;
  }

 private:
  fs::path probeRecord_;
};

}  // namespace e2e
