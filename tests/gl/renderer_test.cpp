// The OpenGL renderer in a real context (SDL's offscreen driver: no display
// needed): the textures it makes for pictures and fonts, across the renderer's
// end and a new renderer, and across a picture's end. The frame is read back
// from the renderer's own drawing target.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "platform/backend/font_data.h"
#include "platform/backend/picture_data.h"
#include "platform/sdl/renderer_gl.h"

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

// A window, its GL context and a renderer over a kSide x kSide area, made
// and ended in the order the program makes and ends them.
class GlWindow {
 public:
  GlWindow() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("renderer test", 0, 0, kSide, kSide,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_)
      renderer_ = std::make_unique<GlRenderer>(window_, kSide, kSide,
                                               FrameGeometry{kSide, kSide, 0, 0, kSide, kSide});
  }
  ~GlWindow() {
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  GlRenderer& renderer() { return *renderer_; }

  Rgba PixelAt(int x, int y) {
    const Image frame = renderer_->ReadFrame();
    const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
    return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2], frame.rgba[at + 3]};
  }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
};

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  static std::unique_ptr<GlWindow> OpenWindow() {
    auto window = std::make_unique<GlWindow>();
    EXPECT_TRUE(window->ok()) << "no OpenGL 3.3 context: " << SDL_GetError();
    return window;
  }
};

// A picture drawn by one renderer is drawn again by the next, in a new
// context whose first texture may take the old texture's name: the picture
// must show its own pixels, and freeing it after both contexts are gone must
// not reach for either.
TEST_F(GlRendererTest, PictureDrawnByOneRendererIsDrawnRightByTheNext) {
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

// A picture freed and another made at its address (the trap for textures
// kept by address): the new one shows its own pixels, and the freed one's
// texture goes at the next present.
TEST_F(GlRendererTest, PictureFreedAndAnotherMadeShowsTheNewPixels) {
  auto window = OpenWindow();
  ASSERT_TRUE(window->ok());
  GlRenderer& renderer = window->renderer();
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
TEST_F(GlRendererTest, PictureWrittenAfterDrawingShowsTheNewPixels) {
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
TEST_F(GlRendererTest, FontOutlivingItsRendererIsDrawnByTheNext) {
  const FontData& font = *FallbackFont();
  const DrawState state;
  // A block cell of the built-in font would be simplest; a capital I has a
  // solid stem, which is as good: the column where the stem is lit.
  const auto StemLit = [&](GlWindow& window) {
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

}  // namespace
}  // namespace platform
