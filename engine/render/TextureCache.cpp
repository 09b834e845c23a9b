/*
 * Loads an image on the first request for its name and hands out the same texture afterwards.
 * Lookups and loads share one map, keyed by the name as given rather than the resolved path.
 * Failures are not stored.
 */
#include "engine/render/TextureCache.h"

#include <cstdio>

#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::addImage(const std::string& name, EdgeBleed bleed) {
  if (Texture* cached = getTextureForKey(name)) return cached;
  const std::string fullPath = FileUtils::instance().fullPathForFilename(name);
  if (fullPath.empty()) {
    std::fprintf(stderr, "render: image '%s' not found\n", name.c_str());
    return nullptr;
  }
  Texture* texture = Texture::createFromFile(fullPath, bleed);
  // The new texture is autoreleased, so the map's own reference is what keeps it alive for later
  // requests.
  if (texture != nullptr) textures_.emplace(name, texture);
  return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  const auto found = textures_.find(name);
  return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeAllTextures() {
  textures_.clear();
}

}  // namespace engine
