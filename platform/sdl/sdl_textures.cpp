// Pictures and fonts as SDL textures: RGBA pixels converted once into the
// renderer's own format, a font's coverage as the alpha of white.
#include "sdl/sdl_textures.h"

#include <utility>
#include <vector>

#include "backend/font_data.h"
#include "core/picture_files.h"
#include "sdl/test_switches.h"

namespace platform {

// Made or rewritten in place at the picture's size; alpha blending is the
// draw's to set.
void RestoreTexturing(SDL_Renderer* renderer) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderDrawPointF(renderer, -1.0f, -1.0f);
}

bool SdlTextures::Write(Entry& entry, const void* rgba, int width, int height) {
  static int made = 0;
  if (++made == Switches().refuseTexture) {
    SDL_SetError("texture %d refused (test switch)", made);
    return false;
  }
  if (restoresTexturing_) SDL_RenderFlush(renderer_);
  const bool written = WriteTexture(entry, rgba, width, height);
  if (restoresTexturing_) RestoreTexturing(renderer_);
  return written;
}

bool SdlTextures::WriteTexture(Entry& entry, const void* rgba, int width, int height) {
  int textureWidth = 0;
  int textureHeight = 0;
  if (entry.texture) SDL_QueryTexture(entry.texture.get(), nullptr, nullptr, &textureWidth,
                                      &textureHeight);
  if (!entry.texture || textureWidth != width || textureHeight != height) {
    entry.texture.reset(
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!entry.texture) return false;
  }
  const int bytes = SDL_BYTESPERPIXEL(format_);
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * height * bytes);
  if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format_,
                        converted.data(), width * bytes) != 0 ||
      SDL_UpdateTexture(entry.texture.get(), nullptr, converted.data(), width * bytes) != 0) {
    entry.texture.reset();
    return false;
  }
  return true;
}

CachedTexture SdlTextures::Picture(const PictureData& picture) {
  Entry& entry = entries_[picture.gpuId.Value()];
  if (!entry.texture || entry.version != picture.version) {
    const Image& image = picture.image;
    entry.owner = picture.weak_from_this();
    entry.version = picture.version;
    entry.opaque = AllOpaque(image);
    if (!Write(entry, image.rgba.data(), image.width, image.height)) {
      entries_.erase(picture.gpuId.Value());
      return {};
    }
  }
  return {entry.texture.get(), entry.opaque};
}

SDL_Texture* SdlTextures::ResampledPicture(const PictureData& picture,
                                           const TexturePlacement& placement, bool linear) {
  const ResampleKey key{picture.gpuId.Value(), picture.version, placement, linear};
  Entry& entry = resampled_[key];
  if (entry.texture) return entry.texture.get();
  const Image resampled = Resample(picture.image, placement, linear);
  entry.owner = picture.weak_from_this();
  if (resampled.rgba.empty() ||
      !Write(entry, resampled.rgba.data(), resampled.width, resampled.height)) {
    resampled_.erase(key);
    return nullptr;
  }
  return entry.texture.get();
}

SDL_Texture* SdlTextures::Font(const FontData& font) {
  Entry& entry = entries_[font.gpuId.Value()];
  if (entry.texture) return entry.texture.get();
  std::vector<std::uint8_t> rgba;
  rgba.reserve(font.atlas.size() * 4);
  for (const std::uint8_t coverage : font.atlas) rgba.insert(rgba.end(), {255, 255, 255, coverage});
  entry.owner = font.weak_from_this();
  if (!Write(entry, rgba.data(), font.atlasWidth, font.atlasHeight)) {
    entries_.erase(font.gpuId.Value());
    return nullptr;
  }
  return entry.texture.get();
}

void SdlTextures::SweepOrphans() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
  std::erase_if(resampled_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace platform
