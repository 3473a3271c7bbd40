// The draw target on SDL's renderer: drawing into the frame (this file) and
// showing it in the window (sdl_draw_target_show.cpp).
#include "sdl/sdl_draw_target.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/picture_files.h"
#include "rules/quad.h"
#include "sdl/renderer_choice.h"
#include "rules/resample.h"
#include "core/text_layout.h"

namespace platform {
namespace {

bool IsWhole(float value) { return value == std::floor(value); }

// Unscaled, unrotated and on whole pixels, every screen pixel's centre is a
// texel's centre, where bilinear sampling gives exactly the texel: the
// cheaper nearest sampling draws the same pixels.
bool LandsOnWholePixels(float x, float y, const DrawState& state) {
  return state.scaleX == 1 && state.scaleY == 1 && state.rotation == 0 &&
         IsWhole(x - state.handleX) && IsWhole(y - state.handleY);
}

SDL_BlendMode BlendOf(int blend) {
  // Blend 3 mixes by the source alpha; the program uses no other mode, and
  // any other value draws solid.
  return blend == kBlendAlpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
}

// A box placed without turning or mirroring is a plain rectangle, which
// every back end (the software one above all) copies fastest.
bool IsUpright(const DrawState& state) {
  return state.rotation == 0 && state.scaleX > 0 && state.scaleY > 0;
}

constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

// The whole pixels whose centres a rectangle covers, as a GPU fills them.
// SDL's software renderer cuts a rectangle's corner and size down to whole
// pixels instead, which at a scale of 1.28 (fullscreen) drops a pixel-wide
// fill onto the pixel to the left of the one a GPU fills.
SDL_FRect CoveredRect(const SDL_FRect& rect) {
  const PixelRect covered = CoveredPixels({rect.x, rect.y, rect.w, rect.h});
  return {static_cast<float>(covered.x0), static_cast<float>(covered.y0),
          static_cast<float>(covered.x1 - covered.x0), static_cast<float>(covered.y1 - covered.y0)};
}

// A picture resampled to the frame's scale, drawn at its own size, pixel
// for pixel, from the first pixel its corner (moved as ShapeToFrame moves
// it) covers: the first window pixel that the pointer maps into the
// drawing-area pixel of the corner, so the picture starts where it starts
// to answer the pointer.
TexturePlacement OnAreaPixels(const SDL_FPoint& topLeft, const Image& atScale) {
  const PixelRect first = CoveredPixels({topLeft.x, topLeft.y, 1, 1});
  return {static_cast<float>(first.x0), static_cast<float>(first.y0),
          static_cast<float>(atScale.width), static_cast<float>(atScale.height)};
}

}  // namespace

SdlDrawTarget::SdlDrawTarget(SDL_Window* window, std::string name, int areaWidth,
                             int areaHeight, const FrameGeometry& frame)
    : window_(window), name_(std::move(name)), width_(areaWidth), height_(areaHeight),
      frame_(frame) {}

std::unique_ptr<SdlDrawTarget> SdlDrawTarget::Make(SDL_Window* window, const std::string& name,
                                                   int areaWidth, int areaHeight,
                                                   const FrameGeometry& frame,
                                                   std::string& why) {
  std::unique_ptr<SdlDrawTarget> target(
      new SdlDrawTarget(window, name, areaWidth, areaHeight, frame));
  if (!target->MakeRenderer() || !target->ClearWindow()) {
    why = SDL_GetError();
    return nullptr;
  }
  return target;
}

// The textures go before the renderer they belong to.
SdlDrawTarget::~SdlDrawTarget() { textures_.reset(); }

bool SdlDrawTarget::Software() const { return name_ == kSoftwareRenderer; }

bool SdlDrawTarget::MakeRenderer() {
  if (Software()) {
    if (!MakeSoftwareFrame()) return false;
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_));
  } else {
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers() && index < 0; ++i) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && name_ == info.name) index = i;
    }
    if (index < 0) {
      SDL_SetError("SDL has no %s renderer", name_.c_str());
      return false;
    }
    renderer_.reset(SDL_CreateRenderer(window_, index, SDL_RENDERER_ACCELERATED));
  }
  if (!renderer_) return false;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return false;
  format_ =
      info.num_texture_formats > 0 ? info.texture_formats[0] : Uint32{SDL_PIXELFORMAT_ARGB8888};
  textures_.emplace(renderer_.get(), format_);
  return true;
}

// SDL's window surface when it is in the frame's layout (24-bit screens,
// Windows, Wayland). Elsewhere SDL's software renderer would work out every
// blend in the window's layout, at 5 or 6 bits a channel on a 15 or 16-bit
// screen (up to 17 off the 24-bit screen's channel, two 5-bit steps), or
// SDL makes no surface at all (30 bits): the frame is drawn into a surface
// of its own at 8 bits a channel and converted into the window's pixels as
// it is shown.
bool SdlDrawTarget::MakeSoftwareFrame() {
  windowPixels_.reset();
  ownFrame_.reset();
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window && DrawsStraightInto(window->format->format)) {
    surface_ = window;
    return true;
  }
  int width = window ? window->w : 0;
  int height = window ? window->h : 0;
  std::string why;
  windowPixels_ = window ? SurfaceWindowPixels(window_, window, why)
                         : SystemWindowPixels(window_, width, height, why);
  if (!windowPixels_) {
    SDL_SetError("%s", why.c_str());
    return false;
  }
  ownFrame_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  surface_ = ownFrame_.get();
  return surface_ != nullptr;
}

// The whole window, bars and all, opaque black; drawing then reaches the
// frame's pixels only.
bool SdlDrawTarget::ClearWindow() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const bool cleared = SDL_RenderClear(renderer) == 0;
  ClipTo({0, 0, width_, height_});
  return cleared;
}

// The GPU path's back buffer holds nothing of the frame before: it is
// cleared as the frame's first drawing arrives (or at its present).
void SdlDrawTarget::StartDrawing() {
  if (started_ || Software()) return;
  started_ = true;
  const SDL_Rect clip = clip_;
  if (!ClearWindow()) Fail("clearing the window");
  clip_ = clip;
  SDL_RenderSetClipRect(renderer_.get(), &clip_);
}

void SdlDrawTarget::Fail(const char* what) {
  if (!broken_)
    std::fprintf(stderr, "pocket-pastimes: the %s renderer failed: %s: %s\n", name_.c_str(),
                 what, SDL_GetError());
  broken_ = true;
}

// Drawing-area pixels to the window's, the frame at its place. The frame's
// corner lies on a whole pixel, so every back end samples and covers the
// same pixels wherever the frame lies.
SDL_FPoint SdlDrawTarget::ToFrame(float x, float y) const {
  const float scaleX = static_cast<float>(frame_.width) / static_cast<float>(width_);
  const float scaleY = static_cast<float>(frame_.height) / static_cast<float>(height_);
  return {x * scaleX + static_cast<float>(frame_.x), y * scaleY + static_cast<float>(frame_.y)};
}

int SdlDrawTarget::FractionalQuarters() const {
  const int quarters = desktopQuarters_;
  if (quarters % 4 == 0 || frame_.width != ScaledSide(width_, quarters) ||
      frame_.height != ScaledSide(height_, quarters))
    return 0;
  return quarters;
}

// At a fractional scale the pointer's window pixel p stands for the area
// pixel floor(p / s), while a GPU fills the pixels whose centres a shape
// covers. Moved by d, a shape over area pixels [a, b) covers the pixels p
// with p + 0.5 in [a s + d, b s + d); where a s and b s lie on quarter
// pixels, as whole area pixels do at quarter scales, any d in (0.25, 0.5)
// makes those the p in [a s, b s): exactly the pixels the pointer maps into
// [a, b), so what is drawn is what answers. Not 0.5 itself: that puts the
// centres of whole pixels right on such edges, where the software path and
// OpenGL (whose rows run upwards) keep different pixels; 3/8 keeps every
// centre an eighth of a pixel off them. At whole scales nothing is moved
// (a sampled picture would shift too).
SDL_FPoint SdlDrawTarget::ShapeToFrame(float x, float y) const {
  constexpr float kShift = 0.375f;
  const SDL_FPoint point = ToFrame(x, y);
  const float shift = FractionalQuarters() ? kShift : 0.0f;
  return {point.x + shift, point.y + shift};
}

SDL_FRect SdlDrawTarget::Placed(const SDL_FRect& rect) const {
  return Software() ? CoveredRect(rect) : rect;
}

void SdlDrawTarget::DrawQuadTextured(SDL_Texture* texture, const float* xs, const float* ys,
                                     const DrawState& state) {
  const SDL_Color colour{state.red, state.green, state.blue, state.alpha};
  const float us[4] = {0, 1, 1, 0};
  const float vs[4] = {0, 0, 1, 1};
  SDL_Vertex corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = {ShapeToFrame(xs[i], ys[i]), colour, {us[i], vs[i]}};
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  if (SDL_RenderGeometry(renderer_.get(), texture, corners, 4, kQuadIndices, 6) != 0)
    Fail("a turned picture");
}

// SDL's software renderer places a stretched picture on whole pixels and
// stretches it from a source rectangle it rounds anew for each clip, so it
// neither samples as a GPU does nor redraws a part as the whole. The picture
// is resampled once for its placement, as a GPU samples it, and copied pixel
// for pixel to `place`. False when it covers no pixel's centre (a GPU draws
// nothing of it either) or cannot be made (Broken then).
bool SdlDrawTarget::Resampled(const PictureData& source, const TexturePlacement& placement,
                              bool linear, SDL_Texture*& texture, SDL_FRect& place) {
  const float originX = std::floor(placement.x);
  const float originY = std::floor(placement.y);
  const TexturePlacement within{placement.x - originX, placement.y - originY, placement.width,
                                placement.height};
  const PixelRect covered = CoveredPixels(within);
  if (covered.Empty()) return false;
  texture = textures_->ResampledPicture(source, within, linear);
  if (!texture) {
    Fail("a resampled picture's texture");
    return false;
  }
  place = {originX + static_cast<float>(covered.x0), originY + static_cast<float>(covered.y0),
           static_cast<float>(covered.x1 - covered.x0),
           static_cast<float>(covered.y1 - covered.y0)};
  return true;
}

void SdlDrawTarget::DrawPicture(const PictureData& picture, int /*frame: pictures hold one*/,
                                float x, float y, const DrawState& state) {
  const Image& image = picture.image;
  if (image.width <= 0 || image.height <= 0 || broken_) return;
  // Above 1x the picture covers the same drawing-area pixels from its twin
  // of twice the size, or from itself sampled bilinearly.
  const PictureData* source = &picture;
  bool linear = true;
  const PictureData* atScale = nullptr;
  if (Scaled()) {
    if (const int quarters = FractionalQuarters()) atScale = PictureAtScale(picture, quarters);
    if (atScale) {
      source = atScale;
    } else if (const PictureData* sharp = SharpPicture(picture)) {
      source = sharp;
    }
  } else if (!(picture.flags & kFiltered) || LandsOnWholePixels(x, y, state)) {
    linear = false;
  }
  // Blending an opaque picture drawn at full alpha gives exactly its own
  // pixels, so it is drawn without blending: for the full-screen background
  // that is a good part of what a frame costs on the CPU.
  const SDL_BlendMode blend =
      IsOpaque(*source) && state.alpha == 255 ? SDL_BLENDMODE_NONE : BlendOf(state.blend);
  const Quad quad = PlaceBox(static_cast<float>(image.width), static_cast<float>(image.height),
                             state.handleX, state.handleY, x, y, state.scaleX, state.scaleY,
                             state.rotation);
  StartDrawing();
  if (!IsUpright(state)) {
    SDL_Texture* texture = textures_->Picture(*source, linear);
    if (!texture) return Fail("a picture's texture");
    SDL_SetTextureBlendMode(texture, blend);
    return DrawQuadTextured(texture, quad.x, quad.y, state);
  }
  const SDL_FPoint topLeft = ShapeToFrame(quad.x[0], quad.y[0]);
  const SDL_FPoint bottomRight = ShapeToFrame(quad.x[2], quad.y[2]);
  const TexturePlacement placement =
      atScale && state.scaleX == 1 && state.scaleY == 1
          ? OnAreaPixels(topLeft, atScale->image)
          : TexturePlacement{topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                             bottomRight.y - topLeft.y};
  SDL_FRect place{placement.x, placement.y, placement.width, placement.height};
  const bool onWholePixels = IsWhole(placement.x) && IsWhole(placement.y) &&
                             placement.width == static_cast<float>(source->image.width) &&
                             placement.height == static_cast<float>(source->image.height);
  SDL_Texture* texture = nullptr;
  if (Software() && !onWholePixels) {
    if (!Resampled(*source, placement, linear, texture, place)) return;
  } else if (!(texture = textures_->Picture(*source, linear))) {
    return Fail("a picture's texture");
  }
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureColorMod(texture, state.red, state.green, state.blue);
  SDL_SetTextureAlphaMod(texture, state.alpha);
  if (SDL_RenderCopyF(renderer_.get(), texture, nullptr, &place) != 0) Fail("a picture");
}

void SdlDrawTarget::FillRect(float x, float y, float width, float height,
                             const DrawState& state) {
  if (broken_) return;
  StartDrawing();
  const Quad quad = PlaceBox(width, height, 0, 0, x, y, state.scaleX, state.scaleY, 0);
  const SDL_FPoint a = ShapeToFrame(quad.x[0], quad.y[0]);
  const SDL_FPoint b = ShapeToFrame(quad.x[2], quad.y[2]);
  const SDL_FRect rect =
      Placed({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawBlendMode(renderer, BlendOf(state.blend));
  SDL_SetRenderDrawColor(renderer, state.red, state.green, state.blue, state.alpha);
  if (SDL_RenderFillRectF(renderer, &rect) != 0) Fail("a rectangle");
}

void SdlDrawTarget::AddGlyph(const Glyph& glyph, const float* xs, const float* ys) {
  const SDL_FPoint a = ToFrame(xs[0], ys[0]);
  const SDL_FPoint b = ToFrame(xs[2], ys[2]);
  glyphs_.push_back({{glyph.atlasX, glyph.atlasY, glyph.width, glyph.height},
                     Placed({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                             std::abs(b.y - a.y)})});
}

// Each glyph is copied from the atlas as a rectangle: SDL's software
// renderer draws the two triangles of a glyph quad (SDL_RenderGeometry) with
// their edge pixels a texel off, which showed in 20 of some 5000 pixels of
// the 2x text; a rectangle copy lands every texel where it belongs on every
// back end, and SDL batches the copies all the same.
void SdlDrawTarget::FlushGlyphs(SDL_Texture* atlas, const DrawState& state) {
  SDL_SetTextureBlendMode(atlas, BlendOf(state.blend));
  SDL_SetTextureColorMod(atlas, state.red, state.green, state.blue);
  SDL_SetTextureAlphaMod(atlas, state.alpha);
  for (const GlyphCopy& glyph : glyphs_) {
    if (SDL_RenderCopyF(renderer_.get(), atlas, &glyph.source, &glyph.place) != 0)
      return Fail("text");
  }
  glyphs_.clear();
}

void SdlDrawTarget::DrawText(const FontData& font, std::string_view utf8, float x, float y,
                             const DrawState& state) {
  if (font.atlasWidth <= 0 || font.atlasHeight <= 0 || broken_) return;
  StartDrawing();
  // Above 1x the face is rendered again at the scaled size; the built-in
  // font has no face and is drawn scaled.
  if (Scaled()) {
    // At the desktop's fractional scale exactly (17.5 px for 14 px at 125 %);
    // elsewhere, as it always was, to whole pixels.
    const float size = static_cast<float>(font.pixelSize) * Scale();
    const int sizeIn64ths = FractionalQuarters() ? static_cast<int>(std::lround(size * 64))
                                                 : static_cast<int>(std::lround(size)) * 64;
    const FontData* scaled = ScaledFont(font, sizeIn64ths);
    if (scaled && scaled->atlasWidth > 0 && scaled->atlasHeight > 0) {
      DrawScaledText(font, *scaled, utf8, x, y, state);
      return;
    }
  }
  SDL_Texture* atlas = textures_->Font(font);
  if (!atlas) return Fail("a font's texture");
  PlaceGlyphs(font, utf8, x, y, state,
              [&](const Glyph& glyph, const Quad& quad) { AddGlyph(glyph, quad.x, quad.y); });
  FlushGlyphs(atlas, state);
}

// Laid out with the 1x font's metrics, so every text starts and ends where
// it does at 1x: each glyph of the scaled face hangs from the 1x pen
// position and baseline times the scale, rounded to whole frame pixels.
void SdlDrawTarget::DrawScaledText(const FontData& font, const FontData& scaled,
                                   std::string_view utf8, float x, float y,
                                   const DrawState& state) {
  SDL_Texture* atlas = textures_->Font(scaled);
  if (!atlas) return Fail("a font's texture");
  const float scale = Scale();
  const float baseline = std::round((y + static_cast<float>(font.ascender)) * scale);
  LayOutText(font, utf8, [&](const Glyph& glyph, int left, int /*top*/) {
    const Glyph* big = FindGlyph(scaled, glyph.code);
    if (!big || big->width <= 0 || big->height <= 0) return;
    const float pen = static_cast<float>(left - glyph.left);
    const float pixelLeft = std::round((x + pen) * scale) + static_cast<float>(big->left);
    const float pixelTop = baseline - static_cast<float>(scaled.ascender - big->top);
    // The glyph's offset from the line box's corner, in drawing-area pixels.
    const float offsetX = pixelLeft / scale - x;
    const float offsetY = pixelTop / scale - y;
    const Quad quad = PlaceBox(static_cast<float>(big->width) / scale,
                               static_cast<float>(big->height) / scale, -offsetX, -offsetY, x,
                               y, state.scaleX, state.scaleY, 0);
    AddGlyph(*big, quad.x, quad.y);
  });
  FlushGlyphs(atlas, state);
}

// The clip covers every frame pixel the area's pixels touch, at the frame's
// place: drawing never reaches past the frame into the bars around it.
void SdlDrawTarget::ClipTo(const PixelRect& rect) {
  const PixelRect pixels = FramePixelsOf(rect, frame_, width_, height_);
  clip_ = {frame_.x + pixels.x0, frame_.y + pixels.y0, pixels.x1 - pixels.x0,
           pixels.y1 - pixels.y0};
  SDL_RenderSetClipRect(renderer_.get(), &clip_);
}

bool SdlDrawTarget::FinishDrawing() {
  if (!broken_ && SDL_RenderFlush(renderer_.get()) != 0) Fail("drawing the frame");
  return !broken_;
}

Image SdlDrawTarget::ReadFrame() {
  SDL_RenderFlush(renderer_.get());
  Image image;
  image.width = frame_.width;
  image.height = frame_.height;
  image.hasAlpha = true;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const SDL_Rect rect{frame_.x, frame_.y, frame_.width, frame_.height};
  SDL_RenderReadPixels(renderer_.get(), &rect, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                       image.width * 4);
  return image;
}

}  // namespace platform
