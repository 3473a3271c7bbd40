// The CPU rasteriser: each quad is mapped back to its texture through the
// inverse of its placement, so turned, scaled and fractional quads cover the
// pixels whose centres they hold, as OpenGL's rasteriser decides.
#include "cpu_target.h"
#include "core/text_layout.h"

#include <algorithm>
#include <cmath>

namespace testing_menu {
namespace {

using platform::DrawState;
using platform::PixelRect;
using platform::Quad;

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float ToUnit(std::uint8_t value) { return static_cast<float>(value) / 255.0f; }

bool IsWhole(float value) { return value == std::floor(value); }

// The renderer's rule: unscaled, unturned pictures on whole pixels are
// sampled nearest, as are pictures not flagged as filtered.
bool Bilinear(const platform::PictureData& picture, float x, float y, const DrawState& state) {
  if (!(picture.flags & platform::kFiltered)) return false;
  // The handle is taken off first, because the picture's corner has to fall on a whole pixel. With
  // a handle of 50.5, x = 100.5 puts the corner at 50 and samples nearest, while x = 100 puts it
  // at 49.5 and samples bilinearly.
  return !(state.scaleX == 1 && state.scaleY == 1 && state.rotation == 0 &&
           IsWhole(x - state.handleX) && IsWhole(y - state.handleY));
}

// Coordinates outside the image read its nearest edge texel. The image must not be empty, or the
// clamp's upper bound falls below its lower one.
const std::uint8_t* Texel(const platform::Image& image, int x, int y) {
  x = std::clamp(x, 0, image.width - 1);
  y = std::clamp(y, 0, image.height - 1);
  return &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

}  // namespace

// Members are initialised in the order the class declares them, so drawing_ is ready when window_
// copies it.
CpuTarget::CpuTarget(int width, int height, Keeps keeps)
    : width_(width),
      height_(height),
      keeps_(keeps),
      clip_{0, 0, width, height},
      drawing_(static_cast<std::size_t>(width) * height),
      window_(drawing_) {}

// The tint is applied before either blend mode. (x, y) isn't checked here; FillQuad passes only
// pixels inside the clip.
void CpuTarget::Blend(int x, int y, Colour source, const DrawState& state) {
  source.red *= ToUnit(state.red);
  source.green *= ToUnit(state.green);
  source.blue *= ToUnit(state.blue);
  source.alpha *= ToUnit(state.alpha);
  Rgba& pixel = drawing_[Index(x, y)];
  if (state.blend != platform::kBlendAlpha) {
    pixel = {ToByte(source.red), ToByte(source.green), ToByte(source.blue), ToByte(source.alpha)};
    return;
  }
  // White at alpha 0.5 over opaque black gives 0.5, stored as 128. Alpha adds up without being
  // weighted by itself, 0.5 + 1 * 0.5 = 1, so an opaque pixel stays opaque.
  const float keep = 1.0f - source.alpha;
  const auto mix = [&](float drawn, std::uint8_t under) {
    return ToByte(drawn * source.alpha + ToUnit(under) * keep);
  };
  pixel = {mix(source.red, pixel.red), mix(source.green, pixel.green),
           mix(source.blue, pixel.blue), ToByte(source.alpha + ToUnit(pixel.alpha) * keep)};
}

// A pixel belongs to the quad when its centre p = q0 + s * (q1 - q0) +
// t * (q3 - q0) has 0 <= s, t < 1; (s, t) scaled to the texture is where it
// samples.
template <typename Sampler>
void CpuTarget::FillQuad(const Quad& quad, float texelsWide, float texelsHigh,
                         const Sampler& sample, const DrawState& state) {
  const float ax = quad.x[1] - quad.x[0], ay = quad.y[1] - quad.y[0];
  const float bx = quad.x[3] - quad.x[0], by = quad.y[3] - quad.y[0];
  const float determinant = ax * by - ay * bx;
  // A quad without area, such as one scaled to zero, has no inverse and covers nothing.
  if (determinant == 0) return;
  const auto [minX, maxX] = std::minmax({quad.x[0], quad.x[1], quad.x[2], quad.x[3]});
  const auto [minY, maxY] = std::minmax({quad.y[0], quad.y[1], quad.y[2], quad.y[3]});
  // The quad's bounding box cut to the clip, which also keeps every index inside the buffer. The
  // box may be too wide, as the test on s and t decides coverage.
  const int x0 = std::max(clip_.x0, static_cast<int>(std::floor(minX)));
  const int y0 = std::max(clip_.y0, static_cast<int>(std::floor(minY)));
  const int x1 = std::min(clip_.x1, static_cast<int>(std::ceil(maxX)) + 1);
  const int y1 = std::min(clip_.y1, static_cast<int>(std::ceil(maxY)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - quad.x[0];
      const float dy = static_cast<float>(y) + 0.5f - quad.y[0];
      // Solves for s and t by Cramer's rule. A 4 x 2 quad at (10, 20) has determinant 8; pixel
      // (11, 21) is (1.5, 1.5) from the corner, so s = 3 / 8 = 0.375 and t = 6 / 8 = 0.75, which
      // samples (1.5, 1.5). Dividing by the signed determinant makes mirrored quads work too.
      const float s = (dx * by - dy * bx) / determinant;
      const float t = (ax * dy - ay * dx) / determinant;
      // The far edges are left out, so a centre on the edge shared by two adjoining quads is drawn
      // once, not blended twice.
      if (s < 0 || s >= 1 || t < 0 || t >= 1) continue;
      Blend(x, y, sample(s * texelsWide, t * texelsHigh), state);
    }
  }
}

// The frame number is ignored: the whole image is drawn whatever it is.
void CpuTarget::DrawPicture(const platform::PictureData& picture, int /*frame*/, float x,
                            float y, const DrawState& state) {
  const platform::Image& image = picture.image;
  // Returns before StartDrawing, so an empty picture doesn't count as the frame's first drawing;
  // Texel relies on this check too.
  if (image.width <= 0 || image.height <= 0) return;
  StartDrawing();
  const auto nearest = [&image](float u, float v) {
    const std::uint8_t* texel =
        Texel(image, static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
    return Colour{ToUnit(texel[0]), ToUnit(texel[1]), ToUnit(texel[2]), ToUnit(texel[3])};
  };
  // Clamped to the edge, from the four texel centres around (u, v).
  const auto bilinear = [&image](float u, float v) {
    // Texel centres lie at halves, hence the shift. For u = 2.25, left is 1 and fx 0.75: a quarter
    // of texel 1 and three quarters of texel 2.
    const float left = std::floor(u - 0.5f), top = std::floor(v - 0.5f);
    const float fx = u - 0.5f - left, fy = v - 0.5f - top;
    const int tx = static_cast<int>(left), ty = static_cast<int>(top);
    // Each channel is mixed on its own without weighting by alpha, so the colour of a clear texel
    // still tints its neighbours.
    const auto channel = [&](int c) {
      const auto at = [&](int dx, int dy) { return ToUnit(Texel(image, tx + dx, ty + dy)[c]); };
      const float upper = at(0, 0) * (1 - fx) + at(1, 0) * fx;
      const float lower = at(0, 1) * (1 - fx) + at(1, 1) * fx;
      return upper * (1 - fy) + lower * fy;
    };
    return Colour{channel(0), channel(1), channel(2), channel(3)};
  };
  const Quad quad = platform::PlaceBox(static_cast<float>(image.width),
                                       static_cast<float>(image.height), state.handleX,
                                       state.handleY, x, y, state.scaleX, state.scaleY,
                                       state.rotation);
  const float wide = static_cast<float>(image.width), high = static_cast<float>(image.height);
  if (Bilinear(picture, x, y, state)) {
    FillQuad(quad, wide, high, bilinear, state);
  } else {
    FillQuad(quad, wide, high, nearest, state);
  }
}

void CpuTarget::FillRect(float x, float y, float width, float height, const DrawState& state) {
  StartDrawing();
  // Rectangles take scale from the state but ignore its handle and rotation.
  const Quad quad = platform::PlaceBox(width, height, 0, 0, x, y, state.scaleX, state.scaleY, 0);
  FillQuad(quad, 1, 1, [](float, float) { return Colour{1, 1, 1, 1}; }, state);
}

// Coverage becomes the alpha of a white glyph, so the colour tints it.
void CpuTarget::DrawText(const platform::FontData& font, std::string_view utf8, float x,
                         float y, const DrawState& state) {
  StartDrawing();
  platform::PlaceGlyphs(font, utf8, x, y, state, [&](const platform::Glyph& glyph,
                                                      const Quad& quad) {
    // The clamp keeps a coordinate rounded up to the glyph's full width or height from reading
    // beyond the glyph's own box in the atlas.
    const auto coverage = [&](float u, float v) {
      const int column = std::clamp(static_cast<int>(std::floor(u)), 0, glyph.width - 1);
      const int row = std::clamp(static_cast<int>(std::floor(v)), 0, glyph.height - 1);
      const std::uint8_t value = font.atlas[static_cast<std::size_t>(glyph.atlasY + row) *
                                                font.atlasWidth + glyph.atlasX + column];
      return Colour{1, 1, 1, ToUnit(value)};
    };
    FillQuad(quad, static_cast<float>(glyph.width), static_cast<float>(glyph.height), coverage,
             state);
  });
}

void CpuTarget::ClipTo(const PixelRect& rect) {
  // Replaces the previous clip rather than narrowing it. A rectangle wholly outside the drawing
  // leaves an empty range, for which FillQuad's loops don't run.
  clip_ = {std::max(rect.x0, 0), std::max(rect.y0, 0), std::min(rect.x1, width_),
           std::min(rect.y1, height_)};
}

void CpuTarget::Copy(const PixelRect& rect) {
  // Cut to the buffer only; the clip plays no part in copying.
  for (int y = std::max(rect.y0, 0); y < std::min(rect.y1, height_); ++y) {
    for (int x = std::max(rect.x0, 0); x < std::min(rect.x1, width_); ++x) {
      window_[Index(x, y)] = drawing_[Index(x, y)];
    }
  }
}

// Each drawing call comes through here, but only the first after a present that kept nothing
// clears, and it clears the whole drawing whatever the clip. started_ begins true because the
// constructor has already made the drawing black.
void CpuTarget::StartDrawing() {
  if (started_) return;
  started_ = true;
  std::fill(drawing_.begin(), drawing_.end(), Rgba{});
}

void CpuTarget::Present() {
  // A frame in which nothing was drawn must show black, not the magenta left by the last present.
  StartDrawing();
  window_ = drawing_;
  clip_ = {0, 0, width_, height_};
  // Here started_ stays true, so the next frame draws over this one's pixels.
  if (keeps_ == Keeps::kFrame) return;
  std::fill(drawing_.begin(), drawing_.end(), Rgba{255, 0, 255, 255});
  started_ = false;
}

void CpuTarget::PresentRects(std::span<const PixelRect> rects) {
  // The window keeps its old pixels outside the rectangles, and the drawing stays as it is in
  // either mode. Overlapping rectangles just copy the same pixels again.
  for (const PixelRect& rect : rects) Copy(rect);
  clip_ = {0, 0, width_, height_};
}

}  // namespace testing_menu
