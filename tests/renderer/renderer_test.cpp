// The draw target on SDL's renderer (SDL's offscreen driver: no display
// needed), on the software path and on OpenGL: the textures it makes for
// pictures and fonts, across the renderer's end and a new renderer, and
// across a picture's end. The frame is read back from the target itself.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "backend/picture_data.h"
#include "core/text_layout.h"
#include "sdl/renderer_start.h"
#include "sdl/sdl_draw_target.h"

namespace platform {
namespace {

constexpr int kSide = 32;
using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

void Fill(PictureData& picture, Rgba colour) {
  picture.image.width = 4;
  picture.image.height = 4;
  picture.image.hasAlpha = true;
  for (int i = 0; i < 16; ++i)
    picture.image.rgba.insert(picture.image.rgba.end(), colour.begin(), colour.end());
}

std::shared_ptr<PictureData> SolidPicture(Rgba colour) {
  auto picture = std::make_shared<PictureData>();
  Fill(*picture, colour);
  return picture;
}

// Each picture it makes lies where the one before lay, so a freed picture's
// successor has its address for certain (the allocator only most likely
// gives it).
class PictureSlot {
 public:
  std::shared_ptr<PictureData> Make(Rgba colour) {
    auto* picture = new (storage_) PictureData();
    Fill(*picture, colour);
    return std::shared_ptr<PictureData>(picture, [](PictureData* gone) { gone->~PictureData(); });
  }

 private:
  alignas(PictureData) std::byte storage_[sizeof(PictureData)];
};

// A window and a draw target over a kSide x kSide area on one of SDL's
// renderers, made and ended in the order the program makes and ends them.
class RenderWindow {
 public:
  explicit RenderWindow(const std::string& renderer, int frameSide = kSide) {
    window_ = SDL_CreateWindow("renderer test", 0, 0, frameSide, frameSide, SDL_WINDOW_HIDDEN);
    if (window_)
      target_ = SdlDrawTarget::Make(
          window_, renderer, kSide, kSide,
          FrameGeometry{frameSide, frameSide, 0, 0, frameSide, frameSide}, why_);
  }
  ~RenderWindow() {
    target_.reset();
    if (window_) SDL_DestroyWindow(window_);
  }
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  bool ok() const { return target_ != nullptr; }
  const std::string& why() const { return why_; }
  SdlDrawTarget& renderer() { return *target_; }

  Rgba PixelAt(int x, int y) {
    const Image frame = target_->ReadFrame();
    const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2], 255};
  }

 private:
  SDL_Window* window_ = nullptr;
  std::string why_;
  std::unique_ptr<SdlDrawTarget> target_;
};

// SDL's offscreen driver, with the window surface the software path draws
// into being SDL's plain one.
void StartOffscreenVideo() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

class RendererStartTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartOffscreenVideo();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

class RendererTest : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  static std::unique_ptr<RenderWindow> OpenWindow(int frameSide = kSide) {
    auto window = std::make_unique<RenderWindow>(GetParam(), frameSide);
    EXPECT_TRUE(window->ok()) << "no " << GetParam() << " renderer: " << window->why();
    return window;
  }
};

// A picture drawn by one renderer is drawn again by the next, in a new
// context whose first texture may take the old texture's name: the picture
// must show its own pixels, and freeing it after both contexts are gone must
// not reach for either.
TEST_P(RendererTest, PictureDrawnByOneRendererIsDrawnRightByTheNext) {
  const auto red = SolidPicture(kRed);
  const DrawState state;
  {
    auto first = OpenWindow();
    ASSERT_TRUE(first->ok());
    first->renderer().DrawPicture(*red, 0, 0, 0, state);
    first->renderer().Present();
    EXPECT_EQ(first->PixelAt(1, 1), kRed);
    EXPECT_EQ(first->renderer().TextureCount(), 1u);
  }
  auto second = OpenWindow();
  ASSERT_TRUE(second->ok());
  EXPECT_EQ(second->renderer().TextureCount(), 0u) << "a new renderer starts with no textures";
  const auto green = SolidPicture(kGreen);
  second->renderer().DrawPicture(*green, 0, 0, 0, state);
  second->renderer().DrawPicture(*red, 0, 8, 0, state);
  EXPECT_EQ(second->PixelAt(1, 1), kGreen);
  EXPECT_EQ(second->PixelAt(9, 1), kRed);
  second.reset();
  // `red` and `green` go after every context: nothing to delete, nothing called.
}

// In a frame smaller than the area (a window a small screen shrank) a
// one-pixel picture may cover no frame pixel's centre: it draws nothing,
// as a GPU does, and the renderer goes on drawing.
TEST_P(RendererTest, PictureCoveringNoFramePixelDrawsNothingAndBreaksNothing) {
  constexpr int kFrameSide = kSide * 3 / 4;
  auto window = OpenWindow(kFrameSide);
  ASSERT_TRUE(window->ok());
  auto dot = std::make_shared<PictureData>();
  dot->image = {1, 1, false, {0, 255, 0, 255}};
  const auto red = SolidPicture(kRed);
  const DrawState state;
  window->renderer().DrawPicture(*red, 0, 0, 0, state);
  // Area column 1 spans frame x 0.75 .. 1.5: no pixel centre (0.5, 1.5) lies
  // inside it.
  window->renderer().DrawPicture(*dot, 0, 1, 1, state);
  EXPECT_FALSE(window->renderer().Broken());
  window->renderer().DrawPicture(*red, 0, 8, 8, state);
  window->renderer().Present();
  EXPECT_FALSE(window->renderer().Broken());
  EXPECT_EQ(window->PixelAt(7, 7), kRed) << "the picture drawn after the dot";
}

// The frame made again at a new size (the window cleared anew) while a
// picture's texture is kept: the picture drawn next shows its own pixels.
TEST_P(RendererTest, PictureDrawnIntoAFrameMadeAgainShowsItsPixels) {
  auto window = OpenWindow();
  ASSERT_TRUE(window->ok());
  SdlDrawTarget& renderer = window->renderer();
  const auto red = SolidPicture(kRed);
  const DrawState state;
  renderer.DrawPicture(*red, 0, 0, 0, state);
  renderer.Present();
  ASSERT_TRUE(renderer.SetFrame(FrameGeometry{kSide, kSide, 0, 0, kSide / 2, kSide / 2}));
  renderer.DrawPicture(*red, 0, 0, 0, state);
  renderer.Present();
  EXPECT_FALSE(renderer.Broken());
  EXPECT_EQ(window->PixelAt(1, 1), kRed);
}

// A picture freed and another made at its address (the trap for textures
// kept by address): the new one shows its own pixels, and the freed one's
// texture goes at the next present.
TEST_P(RendererTest, PictureFreedAndAnotherMadeShowsTheNewPixels) {
  auto window = OpenWindow();
  ASSERT_TRUE(window->ok());
  SdlDrawTarget& renderer = window->renderer();
  const DrawState state;
  PictureSlot slot;
  auto picture = slot.Make(kRed);
  renderer.DrawPicture(*picture, 0, 0, 0, state);
  renderer.Present();
  ASSERT_EQ(renderer.TextureCount(), 1u);
  picture.reset();
  picture = slot.Make(kGreen);
  renderer.DrawPicture(*picture, 0, 0, 0, state);
  EXPECT_EQ(window->PixelAt(1, 1), kGreen);
  renderer.Present();
  EXPECT_EQ(renderer.TextureCount(), 1u) << "the freed picture's texture is kept";
  picture.reset();
  renderer.Present();
  EXPECT_EQ(renderer.TextureCount(), 0u);
}

// Pixels written after a picture was drawn reach its texture.
TEST_P(RendererTest, PictureWrittenAfterDrawingShowsTheNewPixels) {
  auto window = OpenWindow();
  ASSERT_TRUE(window->ok());
  const DrawState state;
  const auto picture = SolidPicture(kRed);
  window->renderer().DrawPicture(*picture, 0, 0, 0, state);
  window->renderer().Present();
  const auto green = SolidPicture(kGreen);
  picture->image.rgba = green->image.rgba;
  ++picture->version;
  window->renderer().DrawPicture(*picture, 0, 0, 0, state);
  EXPECT_EQ(window->PixelAt(1, 1), kGreen);
  EXPECT_EQ(window->renderer().TextureCount(), 1u) << "written again in place";
}

// The built-in font lives as long as the program, across renderers: each
// renderer draws it from a texture of its own.
TEST_P(RendererTest, FontOutlivingItsRendererIsDrawnByTheNext) {
  const FontData& font = *FallbackFont();
  const DrawState state;
  // A block cell of the built-in font would be simplest; a capital I has a
  // solid stem, which is as good: the column where the stem is lit.
  const auto StemLit = [&](RenderWindow& window) {
    window.renderer().FillRect(0, 0, kSide, kSide, DrawState{0, 0, 0, 255});
    window.renderer().DrawText(font, "I", 0, 0, state);
    for (int x = 0; x < 8; ++x) {
      if (window.PixelAt(x, 8) != kBlack) return true;
    }
    return false;
  };
  {
    auto first = OpenWindow();
    ASSERT_TRUE(first->ok());
    EXPECT_TRUE(StemLit(*first));
  }
  auto second = OpenWindow();
  ASSERT_TRUE(second->ok());
  EXPECT_TRUE(StemLit(*second));
}

// SDL's setting is tried alone first, so the system is asked nothing more
// when it draws; one SDL cannot make gives way to the system's whole order,
// and what it said is kept for the start-up failure. (OpenGL here is Mesa's
// on the CPU, through EGL: it gives way to the software path.)
TEST_F(RendererStartTest, SdlsSettingFirstThenTheSystemsOrder) {
  struct Case {
    const char* requested;
    bool orderComplete;
    const char* tried;
  };
  for (const Case& c :
       {Case{"software", false, ""},
        Case{"no-such-renderer", true,
             "no-such-renderer: SDL has no no-such-renderer renderer; opengl: draws on the CPU; "
             "opengles2: draws on the CPU"}}) {
    SCOPED_TRACE(c.requested);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, c.requested);
    SDL_Window* window = SDL_CreateWindow("start test", 0, 0, kSide, kSide, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    RendererStart start = NewRendererStart(window);
    auto target = StartRenderer(window, start, kSide, kSide,
                                FrameGeometry{kSide, kSide, 0, 0, kSide, kSide});
    ASSERT_NE(target, nullptr) << start.tried;
    EXPECT_EQ(target->Name(), "software");
    EXPECT_EQ(start.order.Complete(), c.orderComplete);
    EXPECT_EQ(start.tried, c.tried);
    target.reset();
    SDL_DestroyWindow(window);
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RendererTest, ::testing::Values("software", "opengl"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace platform
