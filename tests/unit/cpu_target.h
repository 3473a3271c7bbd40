// A draw target that rasterises into memory what a GPU back end draws
// at 1x: pixel centres decide coverage, pictures are sampled nearest or
// bilinearly as the renderer chooses, multiplied by the colour and alpha,
// blended by source alpha or drawn solid, and clipped. Tests only; it is
// exact for itself, not a golden of the GPU's pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "backend/draw_target.h"
#include "rules/quad.h"

namespace testing_menu {

// One pixel as the buffers keep it: 8 bits each of red, green, blue, alpha.
struct Rgba {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  bool operator==(const Rgba&) const = default;
};

class CpuTarget final : public platform::DrawTarget {
 public:
  // What the drawing holds after a present: the frame, as a window's own
  // surface keeps it, or nothing, as a GPU's back buffer (magenta, which
  // the next frame's first drawing clears to black, as the GPU path does).
  enum class Keeps { kFrame, kNothing };

  // The drawing and the window both start opaque black.
  CpuTarget(int width, int height, Keeps keeps = Keeps::kFrame);

  void DrawPicture(const platform::PictureData& picture, int frame, float x, float y,
                   const platform::DrawState& state) override;
  void FillRect(float x, float y, float width, float height,
                const platform::DrawState& state) override;
  void DrawText(const platform::FontData& font, std::string_view utf8, float x, float y,
                const platform::DrawState& state) override;
  void ClipTo(const platform::PixelRect& rect) override;
  bool KeepsFrame() const override { return keeps_ == Keeps::kFrame; }
  // Copies the whole drawing, or only the rectangles, to the window; drawing
  // reaches every pixel again afterwards.
  void Present() override;
  void PresentRects(std::span<const platform::PixelRect> rects) override;

  // What the window shows: the drawing as of the presents that reached it.
  const std::vector<Rgba>& Window() const { return window_; }
  Rgba WindowPixel(int x, int y) const { return window_[Index(x, y)]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  // Colour 0..1 a channel at texel coordinates (u, v), before the tint.
  struct Colour {
    float red, green, blue, alpha;
  };
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  // `sample(u, v)` gives the Colour at texel coordinates (u, v).
  template <typename Sampler>
  void FillQuad(const platform::Quad& quad, float texelsWide, float texelsHigh,
                const Sampler& sample, const platform::DrawState& state);
  void Blend(int x, int y, Colour source, const platform::DrawState& state);
  void Copy(const platform::PixelRect& rect);
  void StartDrawing();

  int width_;
  int height_;
  Keeps keeps_;
  bool started_ = true;  // the drawing holds this frame's pixels so far
  platform::PixelRect clip_;
  std::vector<Rgba> drawing_;
  std::vector<Rgba> window_;
};

}  // namespace testing_menu
