// The menu tests' shared fixture: recording system hooks, stand-in art and
// fonts, and the reset of the menu and the platform around every case.
#include "menu_fixture.h"

#include <unistd.h>

#include <algorithm>

namespace testing_menu {

OutsideRecord& Outside() {
  static OutsideRecord record;
  return record;
}

RecordingTarget*& CurrentTarget() {
  static RecordingTarget* target = nullptr;
  return target;
}

namespace {

// Lets a failure box be placed in time against the frames: a game that fails to start reports at
// 3, after the kept screen, the waiting box and the redrawn menu.
int PresentsSoFar() {
  if (!CurrentTarget()) return 0;
  const auto& calls = CurrentTarget()->calls;
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const DrawCall& call) {
    return call.kind == DrawCall::Kind::kPresent;
  }));
}

// The hooks look up Outside() on each call, so a test may assign a fresh record midway without
// installing them again.
void InstallRecordingHooks() {
  platform::SystemHooks hooks;
  hooks.nowMs = [] { return Outside().clockMs; };
  hooks.sleepMs = [](int ms) {
    Outside().sleeps.push_back(ms);
    // Time moves only on paper: an 800 ms sleep takes the clock from 0 to 800 and returns at once.
    Outside().clockMs += static_cast<std::uint64_t>(ms);
  };
  hooks.sleepUntilMs = [](std::uint64_t deadlineMs) {
    // A deadline already past must not turn the clock back: at 800, a deadline of 500 leaves 800.
    Outside().clockMs = std::max(Outside().clockMs, deadlineMs);
  };
  hooks.openUrl = [](const std::string& url) {
    Outside().opened.push_back(url);
    return Outside().openFault;
  };
  hooks.spawn = [](const std::vector<std::string>& argv, const std::string& folder) {
    Outside().started.push_back(argv);
    Outside().startedIn.push_back(folder);
    // The attempt is recorded before the fault is returned, so failed starts are counted too.
    return Outside().startFault;
  };
  hooks.endProgram = [](int code) {
    Outside().exitCodes.push_back(code);
    // Throwing keeps control from returning to the menu code, as a real exit would; Step() catches
    // it and reports true.
    throw ProgramEnded{code};
  };
  hooks.showFailure = [](const std::string&) {};
  hooks.showError = [](const std::string& message) {
    Outside().reported.push_back(message);
    Outside().reportPresents.push_back(PresentsSoFar());
  };
  platform::SetSystemHooks(hooks);
}

}  // namespace

platform::Font MakeTestFont(std::vector<std::pair<char32_t, int>> advances, int lineHeight) {
  auto font = std::make_shared<platform::FontData>();
  font->pixelSize = lineHeight;
  font->lineHeight = lineHeight;
  // Integer division rounds down: height 24 gives 18, height 14 gives 10.
  font->ascender = lineHeight * 3 / 4;
  // Glyphs end up in ascending code order however the caller lists them.
  std::sort(advances.begin(), advances.end());
  for (const auto& [code, advance] : advances) {
    platform::Glyph glyph;
    glyph.code = code;
    glyph.advance = advance;
    font->glyphs.push_back(glyph);
  }
  return font;
}

Picture MakeFilledPicture(int width, int height, std::uint32_t argb) {
  Picture picture = platform::CreatePicture(width, height, 1, platform::kAutoPictureFlags);
  platform::LockPicture(picture, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) platform::WritePixel(picture, x, y, argb);
  }
  platform::UnlockPicture(picture, 0);
  return picture;
}

void MenuTest::SetUp() {
  ResetMenuGlobals();
  platform::ResetDrawState();
  testing_platform::Window() = {};
  platform::ResetInput();
  platform::SetAutoMidHandle(false);
  Outside() = OutsideRecord{};
  InstallRecordingHooks();
  // Has to follow the window reset above, which would wipe this pointer.
  testing_platform::Window().scene = &target;
  CurrentTarget() = &target;

  // Stand-in art: opaque pictures of the real sizes, so every hit test
  // depends only on geometry.
  imgSplash = MakeFilledPicture(800, 600, 0xFF336699);
  imgButton = MakeFilledPicture(200, 40, 0xFF802020);
  imgButtonPlay = MakeFilledPicture(200, 40, 0xFFEEEEEE);
  imgTitle = MakeFilledPicture(400, 80, 0xFFFFCC00);
  imgArrow = MakeFilledPicture(40, 28, 0xFFFFFFFF);
  imgBlurb = MakeFilledPicture(280, 160, 0xFF00AA00);
  imgMousePixel = MakeFilledPicture(1, 1, 0xFF000099);
  font14 = MakeTestFont({{'a', 7}}, 14);
  font18 = MakeTestFont({{'a', 9}}, 18);
  font24 = MakeTestFont({{'a', 12}}, 24);
}

void MenuTest::TearDown() {
  testing_platform::Window() = {};
  CurrentTarget() = nullptr;
  platform::SetSystemHooks(platform::SystemHooks{});
  ResetMenuGlobals();
  platform::ResetDrawState();
  platform::ResetInput();
}

// The label also names the folder and the program, so a test that wants another title changes
// label afterwards. num is stored as given and not checked against the position in gameList.
GameButtonRef MenuTest::AddGame(const std::string& label, int num) {
  GameButtonRef game = GameButton::New();
  game->label = label;
  game->dir = label;
  game->exe = label + ".exe";
  game->num = num;
  gameList.push_back(game);
  return game;
}

}  // namespace testing_menu
