// The textures a renderer makes for pictures and fonts, owned here and so
// freed with the renderer, while its context is still current. Each is kept
// under its picture's or font's GpuId, never its address, and goes at the
// first sweep after its picture or font is gone. Draws nothing.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/sdl/gl_object.h"

namespace platform {

struct FontData;
struct PictureData;

// Clamped at the edges, one level, sampled with `filter`: for the texture
// bound to GL_TEXTURE_2D.
void SetClampAndFilter(GLint filter);

struct GlTexture {
  GLuint id = 0;
  bool opaque = false;  // every pixel has alpha 255
};

class GlTextures {
 public:
  // The texture holding the picture's pixels as they are now; null when it
  // has yet to be made or the pixels were written since (WritePicture).
  const GlTexture* FindPicture(const PictureData& picture) const;
  // Makes the picture's texture, or writes the pixels again into the one it
  // has. The reference holds until the next call that adds or sweeps.
  const GlTexture& WritePicture(const PictureData& picture);
  // The font's atlas as a texture of coverage drawn as the alpha of white,
  // made on first use.
  GLuint Font(const FontData& font);
  // Frees the textures whose picture or font is gone. One not held by a
  // shared_ptr counts as gone: its texture is made again when next drawn.
  void SweepOrphans();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    GlTextureName name;
    std::weak_ptr<const void> owner;
    std::uint64_t version = 0;
    GlTexture texture;
  };
  Entry& Make(std::uint64_t key, std::weak_ptr<const void> owner);

  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace platform
