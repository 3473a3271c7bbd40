// Pictures and fonts as SDL textures: RGBA pixels converted once into the
// renderer's own format, a font's coverage as the alpha of white.
#include "sdl/sdl_textures.h"

#include <utility>
#include <vector>

#include "backend/font_data.h"
#include "sdl/test_switches.h"

namespace platform {

// Made or rewritten in place at the picture's size; alpha blending is the
// draw's to set.
bool SdlTextures::Write(Entry& entry, const void* rgba, int width, int height,
                        SDL_ScaleMode mode) {
  // One count serves every SdlTextures object, and a rewrite in place raises it as much as a new
  // texture does. The first call compares 1, so a switch left at 0 refuses nothing.
  static int made = 0;
  if (++made == Switches().refuseTexture) {
    SDL_SetError("texture %d refused (test switch)", made);
    return false;
  }
  int textureWidth = 0;
  int textureHeight = 0;
  if (entry.texture) SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &textureWidth,
                                      &textureHeight);
  // A new version of the same size keeps its SDL_Texture; another size replaces it, which destroys
  // the old one and leaves pointers returned earlier dangling.
  if (!entry.texture || textureWidth != width || textureHeight != height) {
    entry.texture.reset(
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!entry.texture) return false;
    SDL_SetTextureScaleMode(entry.texture.get(), mode);
  }
  const int bytes = SDL_BYTESPERPIXEL(format_);
  // The cast comes first so that the whole product is computed in size_t rather than int.
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * height * bytes);
  // Rows are tightly packed on both sides: at 10 pixels wide and 2 bytes per pixel, 40 bytes are
  // read and 20 written per row.
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format_,
                        converted.data(), width * bytes) != 0 ||
      SDL_UpdateTexture(entry.texture.get(), nullptr, converted.data(), width * bytes) != 0) {
    entry.texture.reset();
    return false;
  }
  return true;
}

// Ids are handed out one by one to pictures and fonts alike, so twice an id,
// plus one for bilinear sampling, names no other texture.
SDL_Texture* SdlTextures::Picture(const PictureData& picture, bool linear) {
  // Id 7 gives 14 for nearest and 15 for bilinear.
  const std::uint64_t key = picture.gpuId.Value() * 2 + (linear ? 1 : 0);
  // The lookup inserts an empty entry when there is none, so a failed Write has to erase it again.
  Entry& entry = entries_[key];
  if (!entry.texture || entry.version != picture.version) {
    const Image& image = picture.image;
    entry.owner = picture.weak_from_this();
    entry.version = picture.version;
    if (!Write(entry, image.rgba.data(), image.width, image.height,
               linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest)) {
      entries_.erase(key);
      return nullptr;
    }
  }
  return entry.texture.get();
}

SDL_Texture* SdlTextures::ResampledPicture(const PictureData& picture,
                                           const TexturePlacement& placement, bool linear) {
  // The version is part of the key, so a changed picture gets a new entry; copies of older
  // versions stay until the picture is gone or Clear runs.
  const ResampleKey key{picture.gpuId.Value(), picture.version, placement, linear};
  Entry& entry = resampled_[key];
  if (entry.texture) return entry.texture.get();
  const Image resampled = Resample(picture.image, placement, linear);
  entry.owner = picture.weak_from_this();
  // Resample has already applied the sampling asked for, so the copy itself is nearest even when
  // linear is true.
  if (resampled.rgba.empty() || !Write(entry, resampled.rgba.data(), resampled.width,
                                       resampled.height, SDL_ScaleModeNearest)) {
    resampled_.erase(key);
    return nullptr;
  }
  return entry.texture.get();
}

SDL_Texture* SdlTextures::Font(const FontData& font) {
  const std::uint64_t key = font.gpuId.Value() * 2;
  Entry& entry = entries_[key];
  // Unlike a picture, a font has no version check: its atlas is read once per entry.
  if (entry.texture) return entry.texture.get();
  std::vector<std::uint8_t> rgba;
  rgba.reserve(font.atlas.size() * 4);
  for (const std::uint8_t coverage : font.atlas) rgba.insert(rgba.end(), {255, 255, 255, coverage});
  entry.owner = font.weak_from_this();
  if (!Write(entry, rgba.data(), font.atlasWidth, font.atlasHeight, SDL_ScaleModeNearest)) {
    entries_.erase(key);
    return nullptr;
  }
  return entry.texture.get();
}

void SdlTextures::SweepOrphans() {
  // Erasing an entry destroys its texture through TextureDeleter, so no pointer to it may be used
  // afterwards.
  std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
  std::erase_if(resampled_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace platform
