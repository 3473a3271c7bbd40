// Copying a frame drawn in 8 bits a channel into a window's pixels of
// another layout: 15 or 16 bits (5 or 6 a channel) and 30 bits (10 a
// channel), as X screens of those depths hold them. Each channel lands on
// its nearest step, once, after every blend was worked out at 8 bits. Pure:
// the window's side (SDL's surface, an X image) is sdl/window_pixels.h's.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// Where each channel lies in a pixel of a window: one run of bits per
// channel, in a 16- or 32-bit word of the machine's byte order.
struct PixelLayout {
  std::uint32_t redMask = 0;
  std::uint32_t greenMask = 0;
  std::uint32_t blueMask = 0;
  std::uint32_t opaqueMask = 0;  // set in every pixel (an alpha channel's bits)
  int bytesPerPixel = 4;
};

// Whether PixelConverter can write that layout: 2 or 4 bytes a pixel, each
// channel one run of 1 to 16 bits inside the word, no two overlapping.
bool CanWrite(const PixelLayout& layout);

class PixelConverter {
 public:
  // `layout` must be one CanWrite takes.
  explicit PixelConverter(const PixelLayout& layout);

  // Converts a width x height block: the source is 32-bit words 0x..RRGGBB
  // (SDL's RGB888 and ARGB8888; the top byte is not read), rows `sourcePitch`
  // bytes apart; the target rows are `targetPitch` bytes apart.
  void Convert(const std::uint8_t* source, int sourcePitch, std::uint8_t* target,
               int targetPitch, int width, int height) const;

  // One pixel, as Convert writes it.
  std::uint32_t PixelOf(std::uint32_t rgb) const;

 private:
  // Each channel's 256 values at their nearest step, already in place.
  std::array<std::array<std::uint32_t, 256>, 3> steps_{};
  std::uint32_t opaque_ = 0;
  int bytesPerPixel_ = 4;
};

}  // namespace platform
