// The slot in which a renderer keeps what it made for a picture or a font
// (a texture), so that it lives and dies with what it mirrors.
#pragma once

namespace platform {

// Whatever a renderer keeps for a picture or a font; freed with it.
struct GpuResource {
  virtual ~GpuResource() = default;
};

}  // namespace platform
