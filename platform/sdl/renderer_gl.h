// The OpenGL 3.3 core draw target: every drawing operation goes, as batched
// textured quads, into an offscreen framebuffer the size of the frame (the
// drawing area times the window's scale, not stretched afterwards), which
// Present paints into the window at the frame's place; how much of the
// window is painted and how it is shown is the presenter's (presenter.h).
// Drawing positions stay drawing-area pixels at any scale. Above 1x pictures
// are drawn from their twice-as-large twins and text from the font rendered
// at the scaled size. Needs a current GL context for its whole life, and
// owns every texture it makes: pictures and fonts may outlive it.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/backend/draw_target.h"
#include "platform/core/screen_scale.h"
#include "platform/sdl/gl_object.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/presenter.h"

struct SDL_Window;

namespace platform {

class GlRenderer final : public DrawTarget, private WindowPainter {
 public:
  // Creates the framebuffer (cleared to opaque black), the shader and the
  // buffers in the current context, for a drawing area of areaWidth x
  // areaHeight pixels shown in `frame`, and the window's presenter. Fails
  // the start-up when the shader does not build.
  GlRenderer(SDL_Window* window, int areaWidth, int areaHeight, const FrameGeometry& frame);
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void DrawPicture(const PictureData& picture, int frame, float x, float y,
                   const DrawState& state) override;
  void FillRect(float x, float y, float width, float height, const DrawState& state) override;
  void DrawText(const FontData& font, std::string_view utf8, float x, float y,
                const DrawState& state) override;
  void ClipTo(const PixelRect& rect) override;
  bool FinishDrawing() override;
  void Present() override;
  void PresentRects(std::span<const PixelRect> rects) override;

  // Shows the last presented frame again (after the window was uncovered).
  // Does nothing while a new frame is being drawn: its Present repaints soon,
  // and a half-drawn frame must not show.
  void ShowAgain();

  // The window's size or the frame's place in it changed. A frame of a new
  // size starts black; nothing shows until the next frame is presented whole.
  void SetFrame(const FrameGeometry& frame);
  const FrameGeometry& Frame() const { return frame_; }

  // The frame as drawn so far, batched drawing included: frame pixels as
  // R, G, B, A row by row from the top (tests read what was drawn here).
  Image ReadFrame();

  // How many textures it keeps for pictures and fonts; a gone picture's
  // texture is freed when the next frame is presented.
  std::size_t TextureCount() const { return textures_.Count(); }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t red, green, blue, alpha;
  };
  struct Batch {
    GLuint texture = 0;
    GLint filter = GL_NEAREST;
    int blend = kBlendAlpha;
  };

  void BuildProgram();
  void BuildBuffers();
  void BuildFramebuffer();
  void SizeFrameTexture();
  bool Scaled() const { return frame_.width != width_ || frame_.height != height_; }
  float Scale() const { return static_cast<float>(frame_.width) / static_cast<float>(width_); }
  void DrawScaledText(const FontData& font, const FontData& scaled, std::string_view utf8,
                      float x, float y, const DrawState& state);
  std::vector<PixelRect> WindowRectsOf(std::span<const PixelRect> rects) const;
  void BuildWhiteTexture();
  const GlTexture& PictureTexture(const PictureData& picture);
  void UseBatch(const Batch& batch);
  void AddQuad(const float* xs, const float* ys, float u0, float v0, float u1, float v1,
               const DrawState& state);
  void Flush();
  void ShowInWindow(std::span<const PixelRect> rects);
  void PrepareWindowPass();
  void PaintWhole() override;
  void PaintParts(std::span<const PixelRect> rects) override;

  SDL_Window* window_;
  // The drawing area's size: what positions, clips and damage are given in.
  int width_;
  int height_;
  FrameGeometry frame_;
  GLint pixelToClip_ = -1;
  GlProgram program_;
  GlVertexArray vertexArray_;
  GlBuffer vertexBuffer_;
  GlFramebuffer framebuffer_;
  GlTextureName frameTexture_;
  GlTextureName whiteTexture_;
  GlTextures textures_;
  Batch batch_;
  std::vector<Vertex> vertices_;
  bool drawnSincePresent_ = false;
  bool windowResized_ = false;  // since the last present
  std::optional<PixelRect> clip_;
  std::unique_ptr<Presenter> presenter_;
};

}  // namespace platform
