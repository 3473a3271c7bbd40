// Frames into windows of other layouts (pixel_layout.h).
#include "rules/pixel_layout.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace platform {
namespace {

// A mask of one run of set bits.
bool IsOneRun(std::uint32_t mask) {
  // Tested first because countr_zero(0) is 32, and shifting a 32-bit word by 32 is undefined.
  if (mask == 0) return false;
  const std::uint32_t low = mask >> std::countr_zero(mask);
  // A run moved down to bit 0 shares no bit with its successor: 0b0111 & 0b1000 is 0, but 0b0101 &
  // 0b0110 leaves 0b0100. A full 32-bit mask wraps to 0 and passes.
  return (low & (low + 1)) == 0;
}

std::array<std::uint32_t, 256> StepsOf(std::uint32_t mask) {
  const int shift = std::countr_zero(mask);
  const std::uint32_t largest = mask >> shift;
  std::array<std::uint32_t, 256> steps{};
  // Adding 127 rounds to the nearest step. For mask 0xf800 (shift 11, largest 31), 128 gives (3968
  // + 127) / 255 = 16, stored as 0x8000, and 255 gives 31. CanWrite's limit of 16 bits a channel
  // keeps the product within 32 bits.
  for (std::uint32_t value = 0; value < 256; ++value)
    steps[value] = ((value * largest + 127) / 255) << shift;
  return steps;
}

}  // namespace

bool CanWrite(const PixelLayout& layout) {
  if (layout.bytesPerPixel != 2 && layout.bytesPerPixel != 4) return false;
  const std::uint64_t word = layout.bytesPerPixel == 2 ? 0xffffu : 0xffffffffu;
  const std::uint32_t masks[3] = {layout.redMask, layout.greenMask, layout.blueMask};
  // Starting from the opaque bits refuses a channel that overlaps them, as well as one that
  // overlaps an earlier channel.
  std::uint32_t taken = layout.opaqueMask;
  for (const std::uint32_t mask : masks) {
    if (!IsOneRun(mask) || std::popcount(mask) > 16 || (mask & ~word) != 0 || (mask & taken))
      return false;
    taken |= mask;
  }
  return (layout.opaqueMask & ~word) == 0;
}

PixelConverter::PixelConverter(const PixelLayout& layout)
    : opaque_(layout.opaqueMask), bytesPerPixel_(layout.bytesPerPixel) {
  assert(CanWrite(layout) && "PixelConverter: a layout CanWrite refuses");
  steps_[0] = StepsOf(layout.redMask);
  steps_[1] = StepsOf(layout.greenMask);
  steps_[2] = StepsOf(layout.blueMask);
}

std::uint32_t PixelConverter::PixelOf(std::uint32_t rgb) const {
  // The masks are disjoint, so OR joins the channels without disturbing each other.
  return steps_[0][(rgb >> 16) & 0xff] | steps_[1][(rgb >> 8) & 0xff] | steps_[2][rgb & 0xff] |
         opaque_;
}

void PixelConverter::Convert(const std::uint8_t* source, int sourcePitch, std::uint8_t* target,
                             int targetPitch, int width, int height) const {
  for (int row = 0; row < height; ++row) {
    // Widened before multiplying, so a tall frame's byte offset doesn't overflow int.
    const std::uint8_t* from = source + static_cast<std::ptrdiff_t>(row) * sourcePitch;
    std::uint8_t* to = target + static_cast<std::ptrdiff_t>(row) * targetPitch;
    for (int column = 0; column < width; ++column) {
      std::uint32_t rgb;
      // memcpy reads the word whatever the row's alignment.
      std::memcpy(&rgb, from + column * 4, 4);
      const std::uint32_t pixel = PixelOf(rgb);
      if (bytesPerPixel_ == 2) {
        // Loses nothing: CanWrite refuses 2-byte layouts with mask bits above the low 16.
        const auto half = static_cast<std::uint16_t>(pixel);
        std::memcpy(to + column * 2, &half, 2);
      } else {
        std::memcpy(to + column * 4, &pixel, 4);
      }
    }
  }
}

}  // namespace platform
