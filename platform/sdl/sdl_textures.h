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

class SdlTextures {
 public:
  // `format` is the renderer's own texture format, into which pixels are
  // converted once, as they are written.
  SdlTextures(SDL_Renderer* renderer, std::uint32_t format)
      : renderer_(renderer), format_(format) {}

  // The texture holding the picture's pixels as they are now, sampled
  // bilinearly or nearest, made or written again as needed; null when the
  // renderer cannot make it. Each sampling has a texture of its own, its
  // mode set once as it is made: SDL reads a texture's mode when its batch
  // is drawn, so one texture switched between modes would have every draw
  // queued before the switch drawn in the new mode.
  SDL_Texture* Picture(const PictureData& picture, bool linear);
  // The picture resampled for a placement whose left and top edges lie
  // within the first pixel (Resample), as a texture of the covered pixels'
  // size, sampled nearest; made on first use and kept with the picture for
  // that placement. Null when it cannot be made.
  SDL_Texture* ResampledPicture(const PictureData& picture, const TexturePlacement& placement,
                                bool linear);
  // The font's atlas as white glyphs whose alpha is the coverage, sampled
  // nearest, made on first use; null when the renderer cannot make it.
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
  };
  bool Write(Entry& entry, const void* rgba, int width, int height, SDL_ScaleMode mode);

  SDL_Renderer* renderer_;
  std::uint32_t format_;
  // Pictures under their id and sampling, fonts under their id.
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
