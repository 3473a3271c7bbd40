// The shipped font against the shipped art: every text the menu draws, laid
// out with the real glyphs where the screen code puts it, must sit inside the
// opaque body of the button it labels with room to spare, or stay in the text
// column under the panel without running under a picture drawn after it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "core/text_layout.h"

namespace testing_menu {
namespace {

using Kind = DrawCall::Kind;

const std::string kMenuDir = POCKET_SOURCE_DIR "/assets/menu/";
// A label keeps this much opaque button on every side of its glyphs.
constexpr int kButtonMargin = 4;
// The texts under the panel are centred on it and stay within its width.
constexpr int kColumnLeft = 92;
constexpr int kColumnRight = 387;  // last column

struct Pixel {
  int x, y;
};

// Every screen pixel a text call covers with some coverage.
std::vector<Pixel> InkOf(const DrawCall& text) {
  std::vector<Pixel> ink;
  const platform::FontData& font = *text.font;
  const int left = static_cast<int>(text.x);
  const int top = static_cast<int>(text.y);
  platform::LayOutText(font, text.text, [&](const platform::Glyph& glyph, int gx, int gy) {
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        const std::size_t at = static_cast<std::size_t>(glyph.atlasY + row) * font.atlasWidth +
                               glyph.atlasX + column;
        if (font.atlas[at] > 0) ink.push_back({left + gx + column, top + gy + row});
      }
    }
  });
  return ink;
}

// A picture as one draw call placed it. Pictures are sampled bilinearly, so
// a screen pixel shows the picture's alpha exactly only where all four texels
// around its centre agree.
class PlacedPicture {
 public:
  explicit PlacedPicture(const DrawCall& call)
      : image_(call.picture->image),
        left_(call.x - call.handleX * call.state.scaleX),
        top_(call.y - call.handleY * call.state.scaleY),
        scaleX_(call.state.scaleX),
        scaleY_(call.state.scaleY) {}

  // The screen pixel shows only fully opaque picture pixels.
  bool Opaque(int x, int y) const {
    return Footprint(x, y, [](std::uint8_t alpha) { return alpha == 255; }, true);
  }
  // Some of the picture shows at the screen pixel.
  bool Covers(int x, int y) const {
    return Footprint(x, y, [](std::uint8_t alpha) { return alpha > 0; }, false);
  }
  // Contains the screen pixel at all.
  bool Spans(float x, float y) const {
    return x >= left_ && y >= top_ && x < left_ + image_.width * scaleX_ &&
           y < top_ + image_.height * scaleY_;
  }

 private:
  // all: every texel of the footprint passes; else: any does.
  template <typename Test>
  bool Footprint(int x, int y, Test test, bool all) const {
    if (!Spans(x + 0.5f, y + 0.5f)) return false;
    const float u = (x + 0.5f - left_) / scaleX_ - 0.5f;
    const float v = (y + 0.5f - top_) / scaleY_ - 0.5f;
    const int u0 = static_cast<int>(std::floor(u));
    const int v0 = static_cast<int>(std::floor(v));
    for (int tv = v0; tv <= v0 + 1; ++tv) {
      for (int tu = u0; tu <= u0 + 1; ++tu) {
        const int cu = std::clamp(tu, 0, image_.width - 1);
        const int cv = std::clamp(tv, 0, image_.height - 1);
        const bool passes = test(image_.rgba[(static_cast<std::size_t>(cv) * image_.width + cu) * 4 + 3]);
        if (passes != all) return !all;
      }
    }
    return all;
  }

  const platform::Image& image_;
  float left_, top_, scaleX_, scaleY_;
};

// How far the ink is from the nearest pixel off the button's opaque body:
// the largest d such that every pixel within d (horizontally and vertically)
// of a glyph pixel is body. -1 when some ink is off the body altogether.
int ClearanceOnBody(const std::vector<Pixel>& ink, const PlacedPicture& button) {
  constexpr int kLookFurthest = 20;
  int clearance = kLookFurthest;
  for (const Pixel& p : ink) {
    for (int d = 0; d <= clearance; ++d) {
      bool ringOpaque = true;
      for (int dy = -d; dy <= d && ringOpaque; ++dy) {
        for (int dx = -d; dx <= d && ringOpaque; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) == d) ringOpaque = button.Opaque(p.x + dx, p.y + dy);
        }
      }
      if (!ringOpaque) {
        clearance = d - 1;
        break;
      }
    }
  }
  return clearance;
}

class TextFitTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    imgButton = LoadArt("button.png");
    imgButtonPlay = LoadArt("button_play.png");
    imgArrow = LoadArt("arrow.png");
    font14 = LoadMenuFont(14);
    font18 = LoadMenuFont(18);
    font24 = LoadMenuFont(24);
    LoadGameCatalogue();
  }

  static Picture LoadArt(const std::string& name) {
    Picture picture = platform::LoadPicture(kMenuDir + name, platform::kAutoPictureFlags);
    EXPECT_TRUE(picture) << name;
    return picture;
  }
  static Font LoadMenuFont(int size) {
    Font font = platform::LoadFont(kMenuDir + "trebucbd.ttf", size);
    EXPECT_TRUE(font) << size << " px";
    return font;
  }

  // The screen with this game selected (none: idle), pointer off every button.
  const std::vector<DrawCall>& DrawScreen(const GameButtonRef& game) {
    selectedGame = game;
    PointAt(20, 580);
    target.calls.clear();
    DrawMenuScreen();
    return target.calls;
  }

  // The last picture drawn before calls[index] under the middle of its line box.
  static const DrawCall* PictureUnder(const std::vector<DrawCall>& calls, std::size_t index) {
    const DrawCall& text = calls[index];
    const float middleX = text.x + platform::MeasureText(*text.font, text.text) / 2.0f;
    const float middleY = text.y + text.font->lineHeight / 2.0f;
    for (std::size_t i = index; i-- > 0;) {
      if (calls[i].kind == Kind::kPicture && calls[i].picture != imgSplash.get() &&
          PlacedPicture(calls[i]).Spans(middleX, middleY)) {
        return &calls[i];
      }
    }
    return nullptr;
  }

  // Every text of the screen drawn on a button, with the button's clearance.
  void ExpectButtonTextsFit(const std::vector<DrawCall>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const DrawCall* button = calls[i].kind == Kind::kText ? PictureUnder(calls, i) : nullptr;
      if (!button || (button->picture != imgButton.get() && button->picture != imgButtonPlay.get())) {
        continue;
      }
      EXPECT_GE(ClearanceOnBody(InkOf(calls[i]), PlacedPicture(*button)), kButtonMargin)
          << "\"" << calls[i].text << "\" at " << calls[i].font->pixelSize << " px";
      ++buttonTexts_;
    }
  }

  int buttonTexts_ = 0;
};

TEST_F(TextFitTest, EveryListLabelHasRoomOnItsButton) {
  ASSERT_EQ(gameList.size(), 10u);
  const std::vector<DrawCall>& calls = DrawScreen(nullptr);
  for (const GameButtonRef& game : gameList) {
    SCOPED_TRACE(game->label);
    std::size_t index = 0;
    while (index < calls.size() && !(calls[index].kind == Kind::kText && calls[index].text == game->label)) {
      ++index;
    }
    ASSERT_LT(index, calls.size()) << "the label is not drawn";
    EXPECT_EQ(calls[index].font, font18.get());
    const DrawCall* button = PictureUnder(calls, index);
    ASSERT_TRUE(button && button->picture == imgButton.get()) << "the label is not on its button";
    EXPECT_FLOAT_EQ(button->state.scaleY, 1.14f);
    const int clearance = ClearanceOnBody(InkOf(calls[index]), PlacedPicture(*button));
    EXPECT_GE(clearance, kButtonMargin);
    RecordProperty(game->dir + "_clearance", clearance);
  }
}

TEST_F(TextFitTest, ShareAndLaunchTextsHaveRoomOnTheirButtons) {
  ExpectButtonTextsFit(DrawScreen(nullptr));  // the list and "Share on Twitter"
  EXPECT_EQ(buttonTexts_, 11);
  for (const GameButtonRef& game : gameList) {
    SCOPED_TRACE(game->label);
    buttonTexts_ = 0;
    ExpectButtonTextsFit(DrawScreen(game));  // the list and both copies of "Launch Game!"
    EXPECT_EQ(buttonTexts_, 12);
  }
}

TEST_F(TextFitTest, PanelTextsStayInTheColumnAndInSight) {
  std::vector<GameButtonRef> screens = {nullptr};
  screens.insert(screens.end(), gameList.begin(), gameList.end());
  for (const GameButtonRef& game : screens) {
    SCOPED_TRACE(game ? game->label : "idle");
    const std::vector<DrawCall>& calls = DrawScreen(game);
    int columnTexts = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].kind != Kind::kText || PictureUnder(calls, i)) continue;
      ++columnTexts;
      const std::vector<Pixel> ink = InkOf(calls[i]);
      for (const Pixel& p : ink) {
        ASSERT_TRUE(p.x >= kColumnLeft && p.x <= kColumnRight)
            << "\"" << calls[i].text << "\" reaches x = " << p.x;
      }
      // Nothing drawn later (the arrow beside "Select a Game") hides it.
      for (std::size_t later = i + 1; later < calls.size(); ++later) {
        if (calls[later].kind != Kind::kPicture) continue;
        const PlacedPicture picture(calls[later]);
        for (const Pixel& p : ink) {
          ASSERT_FALSE(picture.Covers(p.x, p.y)) << "\"" << calls[i].text << "\" runs under a picture at ("
                                                 << p.x << ", " << p.y << ")";
        }
      }
    }
    // Idle: the heading and its shadow, the small print. Selected: the
    // heading and its shadow, two description lines (drawn even when empty)
    // and the help hint.
    EXPECT_EQ(columnTexts, game ? 5 : 3);
  }
}

}  // namespace
}  // namespace testing_menu
