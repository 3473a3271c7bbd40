// Pictures and fonts as textures: RGBA pixels as they are, a font's coverage
// as one red channel that a swizzle turns into white of that alpha.
#include "platform/sdl/gl_textures.h"

#include <utility>

#include "platform/backend/font_data.h"
#include "platform/backend/picture_data.h"

namespace platform {

void SetClampAndFilter(GLint filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Level 0 is the one level uploaded here; capping the range at it keeps the texture complete
  // under a mipmapping filter too.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

const GlTexture* GlTextures::FindPicture(const PictureData& picture) const {
  const auto found = entries_.find(picture.gpuId.Value());
  // An entry written at version 4 for a picture now at 5 gives null, until WritePicture uploads
  // the pixels and stores 5.
  if (found == entries_.end() || found->second.version != picture.version) return nullptr;
  return &found->second.texture;
}

GlTextures::Entry& GlTextures::Make(std::uint64_t key, std::weak_ptr<const void> owner) {
  Entry& entry = entries_[key];
  // A new key gets an empty entry, whose id 0 marks it as still needing a name; an existing entry
  // keeps its name and its first owner.
  if (entry.texture.id == 0) {
    entry.name = GlTextureName::Create();
    entry.texture.id = entry.name.Id();
    entry.owner = std::move(owner);
  }
  return entry;
}

const GlTexture& GlTextures::WritePicture(const PictureData& picture) {
  Entry& entry = Make(picture.gpuId.Value(), picture.weak_from_this());
  const Image& image = picture.image;
  glBindTexture(GL_TEXTURE_2D, entry.texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Storage is specified afresh, so the picture may have changed size while its texture id stays
  // the same.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.rgba.data());
  SetClampAndFilter(GL_NEAREST);
  entry.texture.opaque = AllOpaque(image);
  entry.version = picture.version;
  return entry.texture;
}

GLuint GlTextures::Font(const FontData& font) {
  const auto found = entries_.find(font.gpuId.Value());
  // No version is compared: the atlas is uploaded once per id and served until the entry is swept.
  if (found != entries_.end()) return found->second.texture.id;
  const GLuint id = Make(font.gpuId.Value(), font.weak_from_this()).texture.id;
  glBindTexture(GL_TEXTURE_2D, id);
  // One byte per pixel: at the default alignment of 4, rows of a 10-pixel-wide atlas would be read
  // 12 bytes apart and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth, font.atlasHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, font.atlas.data());
  // Coverage becomes alpha of a white glyph, so the colour multiply tints it.
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  SetClampAndFilter(GL_NEAREST);
  return id;
}

void GlTextures::SweepOrphans() {
  // Erasing an entry deletes its GL texture through GlTextureName, so the context must be current,
  // and ids or pointers handed out earlier for it are dead afterwards.
  std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace platform
