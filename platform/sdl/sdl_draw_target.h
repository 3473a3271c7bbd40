// The draw target on SDL's renderer: every drawing operation becomes
// textured quads or filled rectangles of one SDL renderer, batched by SDL,
// at the frame's place in the window. Two ways of reaching the window,
// chosen when it is made:
//  - the GPU path (direct3d, direct3d11, opengl, opengles2): nothing is kept
//    between presents, so each changed frame is given whole (KeepsFrame) and
//    drawn straight into the window's back buffer, bars cleared black, then
//    presented;
//  - the software path: SDL's software renderer draws straight into the
//    window's own surface, which keeps it, and only the rectangles that
//    changed are redrawn and shown;
//    on a screen of another depth it draws at 8 bits a channel beside the
//    window's pixels, and the changed rectangles are converted into them
//    (window_pixels.h).
// Drawing positions stay drawing-area pixels at any scale; above 1x pictures
// come from their twice-as-large twins (at a fractional desktop scale,
// those resampled once to it, drawn pixel for pixel) and text from the font
// rendered at the scaled size. Owns its renderer and every texture it makes: pictures
// and fonts may outlive it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/draw_target.h"
#include "rules/screen_scale.h"
#include "sdl/sdl_textures.h"
#include "sdl/window_pixels.h"

namespace platform {

struct Glyph;

struct RendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using RendererPointer = std::unique_ptr<SDL_Renderer, RendererDeleter>;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class SdlDrawTarget final : public DrawTarget {
 public:
  // Makes SDL's renderer of that name (kSoftwareRenderer: the software path
  // over the window's surface) for a drawing area of areaWidth x areaHeight
  // pixels shown in `frame`, the window cleared to black. Null, with the
  // reason in `why`, when the back end cannot be made or cannot draw.
  static std::unique_ptr<SdlDrawTarget> Make(SDL_Window* window, const std::string& name,
                                             int areaWidth, int areaHeight,
                                             const FrameGeometry& frame, std::string& why);
  ~SdlDrawTarget() override;
  SdlDrawTarget(const SdlDrawTarget&) = delete;
  SdlDrawTarget& operator=(const SdlDrawTarget&) = delete;

  void DrawPicture(const PictureData& picture, int frame, float x, float y,
                   const DrawState& state) override;
  void FillRect(float x, float y, float width, float height, const DrawState& state) override;
  void DrawText(const FontData& font, std::string_view utf8, float x, float y,
                const DrawState& state) override;
  void ClipTo(const PixelRect& rect) override;
  bool KeepsFrame() const override { return Software(); }
  bool FinishDrawing() override;
  void Present() override;
  void PresentRects(std::span<const PixelRect> rects) override;

  // The renderer's name ("software" for the software path).
  const std::string& Name() const { return name_; }
  // A texture or the frame could not be made since the last frame: this
  // back end must give way to the next. Nothing is shown once broken.
  bool Broken() const { return broken_; }
  // A GPU back end just made presents the window black once and waits
  // until that present has been carried out (see SettleNewRenderer). Marks
  // nothing as shown: the first frame is still presented whole.
  void PresentBlackAndWait();
  // The window's size or the frame's place in it changed. The window starts
  // black; nothing shows until the next frame is presented whole. False
  // when the software path's surface could not be made again (Broken then
  // says so too).
  bool SetFrame(const FrameGeometry& frame);
  const FrameGeometry& Frame() const { return frame_; }
  // The desktop's scale in quarters of 1x. While the frame is the drawing
  // area at that scale and the scale is fractional, pictures are drawn from
  // their twins resampled to it (PictureAtScale) and text at the exact
  // scaled size; elsewhere (1x, whole scales, a fullscreen frame of another
  // size) as before.
  void SetDesktopScale(int quarters) { desktopQuarters_ = quarters; }
  // SDL_RENDER_DEVICE_RESET: every texture went with the device; each is
  // made again as it is next drawn.
  void ForgetTextures() { textures_->Clear(); }
  // The window system no longer takes the window's surface (SDL made it
  // invalid, as it does around a change of size): the surface and its
  // renderer must be made again, and the next frame drawn whole (Remake).
  bool SurfaceLost() const { return surfaceLost_; }
  // The software path's renderer made again over the window's surface as it
  // is now, and the window cleared; false when that failed (Broken then).
  bool Remake();

  // The frame as drawn since the last present: frame pixels as R, G, B, A
  // row by row from the top (tests read what was drawn here).
  Image ReadFrame();
  // How many textures it keeps for pictures and fonts; a gone picture's
  // texture is freed when the next frame is presented.
  std::size_t TextureCount() const { return textures_ ? textures_->Count() : 0; }

 private:
  SdlDrawTarget(SDL_Window* window, std::string name, int areaWidth, int areaHeight,
                const FrameGeometry& frame);
  bool Software() const;
  bool MakeRenderer();
  bool MakeSoftwareFrame();
  bool ClearWindow();
  void StartDrawing();
  bool Scaled() const { return frame_.width != width_ || frame_.height != height_; }
  float Scale() const { return static_cast<float>(frame_.width) / static_cast<float>(width_); }
  // The desktop's fractional scale in quarters when the frame is drawn at
  // it, else 0.
  int FractionalQuarters() const;
  SDL_FPoint ToFrame(float x, float y) const;
  SDL_FPoint ShapeToFrame(float x, float y) const;
  // A rectangle in target pixels as this back end is to be given it.
  SDL_FRect Placed(const SDL_FRect& rect) const;
  bool Resampled(const PictureData& source, const TexturePlacement& placement, bool linear,
                 SDL_Texture*& texture, SDL_FRect& place);
  void DrawQuadTextured(SDL_Texture* texture, const float* xs, const float* ys,
                        const DrawState& state);
  void DrawScaledText(const FontData& font, const FontData& scaled, std::string_view utf8,
                      float x, float y, const DrawState& state);
  void AddGlyph(const Glyph& glyph, const float* xs, const float* ys);
  void FlushGlyphs(SDL_Texture* atlas, const DrawState& state);
  std::vector<SDL_Rect> WindowRectsOf(std::span<const PixelRect> rects) const;
  void LoseFrameIfTestAsks();
  void ShowSoftware(std::span<const SDL_Rect> rects);
  void Fail(const char* what);

  SDL_Window* window_;
  std::string name_;
  int width_;
  int height_;
  FrameGeometry frame_;
  int desktopQuarters_ = 4;
  // What the software path draws into: the window's surface, or ownFrame_
  // where the window's pixels are in another layout (windowPixels_).
  SDL_Surface* surface_ = nullptr;
  SurfacePointer ownFrame_;
  std::unique_ptr<WindowPixels> windowPixels_;
  RendererPointer renderer_;
  std::uint32_t format_ = SDL_PIXELFORMAT_ARGB8888;  // the renderer's own texture format
  std::optional<SdlTextures> textures_;
  // One text's glyphs: where each lies in the atlas and where it lands.
  struct GlyphCopy {
    SDL_Rect source;
    SDL_FRect place;
  };
  std::vector<GlyphCopy> glyphs_;
  // The drawing the clip lets through, in window pixels.
  SDL_Rect clip_{};
  // The GPU path's back buffer has been cleared for the frame being drawn.
  bool started_ = false;
  int presents_ = 0;  // GPU presents so far, for the test switch loseFrameEvery
  bool broken_ = false;
  bool surfaceLost_ = false;
};

}  // namespace platform
