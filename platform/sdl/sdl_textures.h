// The textures a renderer makes for pictures and fonts, owned here and so
// destroyed with the renderer (or when the renderer loses its device). Each
// is kept under its picture's or font's GpuId, never its address, and goes
// at the first sweep after its picture or font is gone. Draws nothing.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "rules/resample.h"

namespace platform {

struct FontData;
struct PictureData;

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePointer = std::unique_ptr<SDL_Texture, TextureDeleter>;

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;  // every pixel has alpha 255
};

// SDL 2.26's OpenGL renderer switches texturing off whenever it makes a
// texture or writes one, yet keeps texturing marked as on: on OpenGL's fixed pipeline the next picture drawn would be a white
// rectangle, even one queued before. So the drawing queued so far is run
// before such a change (SDL_RenderFlush), and this is queued after it: one
// draw without a texture, a clear point outside the frame, after which SDL
// switches texturing on again for the next picture.
void RestoreTexturing(SDL_Renderer* renderer);

class SdlTextures {
 public:
  // `format` is the renderer's own texture format, into which pixels are
  // converted once, as they are written. `restoresTexturing`: the renderer
  // is SDL's OpenGL one (RestoreTexturing).
  SdlTextures(SDL_Renderer* renderer, std::uint32_t format, bool restoresTexturing)
      : renderer_(renderer), format_(format), restoresTexturing_(restoresTexturing) {}

  // The texture holding the picture's pixels as they are now, made or
  // written again as needed; null texture when the renderer cannot make it.
  CachedTexture Picture(const PictureData& picture);
  // The picture resampled for a placement whose left and top edges lie
  // within the first pixel (Resample), as a texture of the covered pixels'
  // size; made on first use and kept with the picture for that placement.
  // Null when it cannot be made.
  SDL_Texture* ResampledPicture(const PictureData& picture, const TexturePlacement& placement,
                                bool linear);
  // The font's atlas as white glyphs whose alpha is the coverage, made on
  // first use; null when the renderer cannot make it.
  SDL_Texture* Font(const FontData& font);
  // Frees the textures whose picture or font is gone. One not held by a
  // shared_ptr counts as gone: its texture is made again when next drawn.
  void SweepOrphans();
  // Frees every texture (the device they lived on is gone).
  void Clear() {
    entries_.clear();
    resampled_.clear();
  }
  std::size_t Count() const { return entries_.size() + resampled_.size(); }

 private:
  struct Entry {
    TexturePointer texture;
    std::weak_ptr<const void> owner;
    std::uint64_t version = 0;
    bool opaque = false;
  };
  bool Write(Entry& entry, const void* rgba, int width, int height);
  bool WriteTexture(Entry& entry, const void* rgba, int width, int height);

  SDL_Renderer* renderer_;
  std::uint32_t format_;
  bool restoresTexturing_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  // Resampled copies, under the picture's id and version and the placement.
  struct ResampleKey {
    std::uint64_t id, version;
    TexturePlacement placement;
    bool linear;
    bool operator==(const ResampleKey&) const = default;
  };
  struct ResampleHash {
    std::size_t operator()(const ResampleKey& key) const {
      const std::hash<float> hash;
      return std::hash<std::uint64_t>()(key.id * 31 + key.version) ^ hash(key.placement.x) ^
             (hash(key.placement.y) << 1) ^ (hash(key.placement.width) << 2) ^
             (hash(key.placement.height) << 3) ^ (key.linear ? 1u : 0u);
    }
  };
  std::unordered_map<ResampleKey, Entry, ResampleHash> resampled_;
};

}  // namespace platform
