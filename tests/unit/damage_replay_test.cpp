// Partial frames, pixel for pixel: the menu's own drawing goes at once to a
// scene that redraws everything (the reference), to one that redraws only
// what changed into a window surface that keeps it, and to one in front of
// a back buffer that keeps nothing, each over a CPU rasteriser, and after
// every pass of a sequence the three windows must be the same in every pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cpu_target.h"
#include "menu_fixture.h"
#include "backend/frame_clock.h"
#include "core/scene.h"
#include "platform/window.h"

namespace testing_menu {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const std::string kMenuFont = POCKET_SOURCE_DIR "/assets/menu/trebucbd.ttf";

// Passes every drawing operation to each of its targets.
class AllTargets final : public platform::DrawTarget {
 public:
  explicit AllTargets(std::vector<DrawTarget*> targets) : targets_(std::move(targets)) {}
  void DrawPicture(const platform::PictureData& picture, int frame, float x, float y,
                   const platform::DrawState& state) override {
    for (DrawTarget* target : targets_) target->DrawPicture(picture, frame, x, y, state);
  }
  void FillRect(float x, float y, float width, float height,
                const platform::DrawState& state) override {
    for (DrawTarget* target : targets_) target->FillRect(x, y, width, height, state);
  }
  void DrawText(const platform::FontData& font, std::string_view utf8, float x, float y,
                const platform::DrawState& state) override {
    for (DrawTarget* target : targets_) target->DrawText(font, utf8, x, y, state);
  }
  bool FinishDrawing() override {
    bool changed = false;
    for (DrawTarget* target : targets_) changed = target->FinishDrawing() || changed;
    return changed;
  }
  void Present() override {
    for (DrawTarget* target : targets_) target->Present();
  }

 private:
  std::vector<DrawTarget*> targets_;
};

// Art whose every pixel differs from its neighbours, with a translucent and a
// clear edge, so a pixel drawn from the wrong place, in the wrong order or
// not at all shows. Opaque pictures stay opaque (the background must cover).
Picture MakePatterned(int width, int height, int seed, bool opaque, int flags) {
  Picture picture = platform::CreatePicture(width, height, 1, flags);
  platform::LockPicture(picture, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
      const std::uint32_t alpha = opaque || edge > 1 ? 0xFF : edge == 1 ? 0x80 : 0;
      const std::uint32_t red = (x * 7 + seed * 40) & 0xFF;
      const std::uint32_t green = (y * 11 + seed * 90) & 0xFF;
      const std::uint32_t blue = ((x + y) * 5 + seed * 17) & 0xFF;
      platform::WritePixel(picture, x, y, alpha << 24 | red << 16 | green << 8 | blue);
    }
  }
  platform::UnlockPicture(picture, 0);
  return picture;
}

struct ReplayStep {
  const char* name;
  std::function<void()> input;
  bool changes;  // the window must differ from the step before
};

struct Sequence {
  const char* name;
  bool ringPictures;  // else the drawn stand-in ring
  std::vector<ReplayStep> steps;
  bool launches = false;  // ends by starting a game
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

void Click() {
  platform::OnMouseDown(platform::kMouseLeft);
  platform::OnMouseUp(platform::kMouseLeft);
}
void Press(int key) {
  platform::OnKeyDown(key, false);
  platform::OnKeyUp(key);
}
std::function<void()> MoveTo(int x, int y) {
  return [x, y] { platform::OnPointerMoved(x, y); };
}
std::function<void()> Key(int key) {
  return [key] { Press(key); };
}
void Nothing() {}
// The window asks for the last screen again at this pass's frame edge.
bool showAgain = false;
void ShowAgain() { showAgain = true; }

// Where things are on the menu screen: the second list button, the launch
// button (drawn about (240, 508), clicked about (240, 520)), the share
// button, and a place over nothing.
constexpr int kSecondGameX = 590, kSecondGameY = 118;
constexpr int kLaunchX = 240, kLaunchY = 512;
constexpr int kShareX = 232, kShareY = 468;
constexpr int kNowhereX = 100, kNowhereY = 560;

// A click acts on what the last frame found under the pointer, so the
// pointer gets there a pass ahead.
const Sequence kSequences[] = {
    {"mouse_round_trip", true,
     {{"first frame", Nothing, true},
      {"hover a list button", MoveTo(kSecondGameX, kSecondGameY), true},
      {"select its game", Click, true},
      {"the same frame again", Nothing, false},
      {"the same frame shown again", ShowAgain, false},
      {"hover launch", MoveTo(kLaunchX, kLaunchY), true},
      {"to a place over nothing", MoveTo(kNowhereX, kNowhereY), true},
      {"back to idle", Click, true},
      {"hover the first game", MoveTo(kSecondGameX, kSecondGameY - 50), true},
      {"select it", Click, true},
      {"hover the second", MoveTo(kSecondGameX, kSecondGameY), true},
      {"select it instead", Click, true}}},
    {"pointer_moving", true,
     {{"first frame", MoveTo(kNowhereX, kNowhereY), true},
      {"one pixel", MoveTo(kNowhereX + 1, kNowhereY), true},
      {"onto the share button", MoveTo(kShareX, kShareY), true},
      {"along it", MoveTo(kShareX + 37, kShareY + 3), true},
      {"off its edge", MoveTo(kShareX - 101, kShareY), true},
      {"across the list", MoveTo(kSecondGameX + 99, kSecondGameY + 22), true},
      {"between two buttons", MoveTo(kSecondGameX, kSecondGameY + 25), true},
      {"off the screen's corner", MoveTo(kWidth - 1, kHeight - 1), true}}},
    {"focus_ring", true,
     {{"first frame", MoveTo(kNowhereX, kNowhereY), true},
      {"down: ring and selection", Key(platform::kKeyDown), true},
      {"down again", Key(platform::kKeyDown), true},
      {"back: selection goes", Key(platform::kKeyBackspace), true},
      {"left: the ring goes to share", Key(platform::kKeyLeft), true},
      {"the same frame again", Nothing, false},
      {"right: back to the list", Key(platform::kKeyRight), true},
      {"the mouse ends the ring", MoveTo(kNowhereX, kNowhereY + 1), true}}},
    {"drawn_ring", false,
     {{"first frame", MoveTo(kNowhereX, kNowhereY), true},
      {"down: ring and selection", Key(platform::kKeyDown), true},
      {"back: selection goes", Key(platform::kKeyBackspace), true},
      {"left: the ring goes to share", Key(platform::kKeyLeft), true},
      {"the mouse ends the ring", MoveTo(kNowhereX, kNowhereY + 1), true}}},
    {"launch", true,
     {{"first frame", Nothing, true},
      {"hover a list button", MoveTo(kSecondGameX, kSecondGameY), true},
      {"select its game", Click, true},
      {"hover launch", MoveTo(kLaunchX, kLaunchY), true},
      {"shown again", ShowAgain, false},
      {"launch: the waiting box over the menu", Click, true}},
     true},
};

class DamageReplayTest : public MenuTest, public ::testing::WithParamInterface<Sequence> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    const int art = platform::kAutoPictureFlags;
    imgSplash = MakePatterned(kWidth, kHeight, 1, true, art);
    imgButton = MakePatterned(200, 40, 2, false, art);
    imgButtonPlay = MakePatterned(200, 40, 3, false, art);
    imgTitle = MakePatterned(400, 80, 4, false, art);
    imgArrow = MakePatterned(40, 28, 5, false, art);
    imgBlurb = MakePatterned(280, 160, 6, false, art);
    imgMousePixel = MakePatterned(1, 1, 7, true, art);
    if (GetParam().ringPictures) {
      imgFocus = MakePatterned(218, 64, 8, false, art);
      imgFocusShare = MakePatterned(168, 48, 9, false, art);
    }
    font14 = platform::LoadFont(kMenuFont, 14);
    font18 = platform::LoadFont(kMenuFont, 18);
    font24 = platform::LoadFont(kMenuFont, 24);
    ASSERT_TRUE(font14 && font18 && font24);
    const char* const labels[] = {"Lantern Maze", "Tide Pools", "Orchard Run"};
    for (int i = 0; i < 3; ++i) {
      const GameButtonRef game = AddGame(labels[i], i);
      game->dir = "no-such-folder";  // a launch's change of folder fails harmlessly
      game->blurb1 = "Guide the lantern through the maze";
      game->blurb2 = i == 1 ? "" : "before the wick burns down.";
      game->preview = MakePatterned(201 + 2 * i, 121, 10 + i, i != 2, platform::kFiltered);
    }
    wholeTarget.SetFullRedraw(true);
    testing_platform::Window().scene = &all;
    showAgain = false;
    testing_platform::Window().frameEdge = [this] {
      if (!std::exchange(showAgain, false)) return;
      for (platform::Scene* scene : {&wholeTarget, &partialTarget, &backBufferTarget})
        scene->ShowAgain();
    };
    platform::StartFrameClock();
  }

  // One pass of the frame loop, as RunMenu runs it.
  void Pass(const std::function<void()>& input) {
    input();
    try {
      MenuInputStep();
    } catch (const ProgramEnded&) {
      return;  // what the launch drew before the end is on the screen
    }
    DrawMenuScreen();
    platform::DrawPicture(imgMousePixel, static_cast<float>(platform::MouseX()),
                          static_cast<float>(platform::MouseY()), 0);
    platform::PaceAndPresent();
  }

  CpuTarget wholeScreen{kWidth, kHeight};
  CpuTarget partialScreen{kWidth, kHeight};
  CpuTarget backBuffer{kWidth, kHeight, CpuTarget::Keeps::kNothing};
  platform::Scene wholeTarget{wholeScreen, kWidth, kHeight};
  platform::Scene partialTarget{partialScreen, kWidth, kHeight};
  platform::Scene backBufferTarget{backBuffer, kWidth, kHeight};
  AllTargets all{{&wholeTarget, &partialTarget, &backBufferTarget}};
};

// The pixels where two windows differ: how many, and the first of them.
std::string Difference(const CpuTarget& expected, const CpuTarget& actual) {
  int count = 0;
  std::string first;
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      const Rgba want = expected.WindowPixel(x, y), got = actual.WindowPixel(x, y);
      if (want == got) continue;
      if (count++ == 0) {
        first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                std::to_string(got.red) + "," + std::to_string(got.green) + "," +
                std::to_string(got.blue) + " for " + std::to_string(want.red) + "," +
                std::to_string(want.green) + "," + std::to_string(want.blue);
      }
    }
  }
  return count == 0 ? "" : std::to_string(count) + " pixels differ;" + first;
}

TEST_P(DamageReplayTest, PartialFramesMatchWholeFramesInEveryPixel) {
  std::vector<Rgba> before = wholeScreen.Window();
  for (const ReplayStep& step : GetParam().steps) {
    SCOPED_TRACE(step.name);
    Pass(step.input);
    EXPECT_EQ(Difference(wholeScreen, partialScreen), "");
    EXPECT_EQ(Difference(wholeScreen, backBuffer), "") << "over a back buffer that keeps nothing";
    EXPECT_EQ(wholeScreen.Window() != before, step.changes) << "the step's effect on the screen";
    before = wholeScreen.Window();
  }
  EXPECT_EQ(Outside().started.size(), GetParam().launches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DamageReplayTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace testing_menu
