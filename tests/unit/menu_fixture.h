// What the menu's logic tests share: a draw target that records every
// operation, system hooks that record what the menu asked of the outside
// world, and a fixture that resets the menu and the platform between cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/menu.h"
#include "backend/draw_target.h"
#include "backend/font_data.h"
#include "backend/input_feed.h"
#include "backend/picture_data.h"
#include "backend/system_hooks.h"
#include "platform/input.h"
#include "platform/system.h"
#include "window_double.h"

namespace testing_menu {

struct DrawCall {
  enum class Kind { kPicture, kRect, kText, kPresent };
  Kind kind = Kind::kPicture;
  const platform::PictureData* picture = nullptr;
  const platform::FontData* font = nullptr;
  std::string text;
  float x = 0, y = 0, width = 0, height = 0;
  float handleX = 0, handleY = 0;
  platform::DrawState state;
};

class RecordingTarget : public platform::DrawTarget {
 public:
  static DrawCall Call(DrawCall::Kind kind) {
    DrawCall call;
    call.kind = kind;
    return call;
  }

  void DrawPicture(const platform::PictureData& picture, int, float x, float y,
                   const platform::DrawState& state) override {
    DrawCall call = Call(DrawCall::Kind::kPicture);
    call.picture = &picture;
    call.x = x;
    call.y = y;
    call.handleX = picture.handleX;
    call.handleY = picture.handleY;
    call.state = state;
    calls.push_back(call);
  }
  void FillRect(float x, float y, float width, float height,
                const platform::DrawState& state) override {
    DrawCall call = Call(DrawCall::Kind::kRect);
    call.x = x;
    call.y = y;
    call.width = width;
    call.height = height;
    call.state = state;
    calls.push_back(call);
  }
  void DrawText(const platform::FontData& font, std::string_view utf8, float x, float y,
                const platform::DrawState& state) override {
    DrawCall call = Call(DrawCall::Kind::kText);
    call.font = &font;
    call.text = std::string(utf8);
    call.x = x;
    call.y = y;
    call.state = state;
    calls.push_back(call);
  }
  void Present() override { calls.push_back(Call(DrawCall::Kind::kPresent)); }

  // The calls that drew this picture, in order.
  std::vector<DrawCall> Of(const Picture& picture) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
      if (call.kind == DrawCall::Kind::kPicture && call.picture == picture.get()) found.push_back(call);
    }
    return found;
  }
  std::vector<DrawCall> Texts(const std::string& text) const {
    std::vector<DrawCall> found;
    for (const DrawCall& call : calls) {
      if (call.kind == DrawCall::Kind::kText && call.text == text) found.push_back(call);
    }
    return found;
  }

  std::vector<DrawCall> calls;
};

// What the menu asked of the outside world.
struct OutsideRecord {
  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> started;
  std::vector<std::string> startedIn;  // the folder each start was asked to run in
  std::vector<std::string> reported;   // failures shown in a box over the menu
  std::vector<int> reportPresents;     // frames presented when each was shown
  platform::StartFault startFault = platform::StartFault::kNone;  // what every start gives
  std::string openFault;  // what every address hand-over gives; empty: handed over
  std::vector<int> sleeps;
  std::vector<int> exitCodes;
  std::uint64_t clockMs = 0;
};

OutsideRecord& Outside();

// The running case's drawing target, or null between cases.
RecordingTarget*& CurrentTarget();

// Thrown by the recording end-program hook so a test sees the program end.
struct ProgramEnded {
  int exitCode;
};

// A test font: every glyph listed, its advance as given, line height 20.
platform::Font MakeTestFont(std::vector<std::pair<char32_t, int>> advances, int lineHeight = 20);

// A picture of the given size, every pixel this ARGB value.
Picture MakeFilledPicture(int width, int height, std::uint32_t argb);

// Resets the menu's globals, the drawing state, input and the hooks; records
// drawing and outside calls; builds small stand-in art.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the pointer as the window would report it.
  static void PointAt(int x, int y) { platform::OnPointerMoved(x, y); }
  // Moves the pointer and ends a frame drawn with it there, so that a press
  // now acts on what that frame found under it (the hover a case sets).
  static void RestAt(int x, int y) {
    PointAt(x, y);
    platform::OnFrameDrawn();
  }
  static GameButtonRef AddGame(const std::string& label, int num);

  // One pass of the input step; true when it ended the program.
  static bool Step() {
    try {
      MenuInputStep();
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  RecordingTarget target;
};

}  // namespace testing_menu
