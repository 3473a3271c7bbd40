// The number a renderer keys what it makes for a picture or a font (a
// texture) by: each picture and font gets one of its own that no other ever
// gets, so a texture is never taken for that of another picture which
// happens to reuse a freed one's address. The renderer owns the textures and
// frees them; nothing here refers to a renderer.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

class GpuId {
 public:
  GpuId() : value_(Next()) {}
  // A copy may be written apart from its original, so it is a picture of
  // its own, with a number of its own; so is the target of an assignment.
  GpuId(const GpuId& /*other*/) : value_(Next()) {}
  GpuId& operator=(const GpuId& /*other*/) {
    value_ = Next();
    return *this;
  }

  std::uint64_t Value() const { return value_; }

 private:
  // Pictures are decoded on a worker thread too.
  static std::uint64_t Next() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  std::uint64_t value_;
};

}  // namespace platform
