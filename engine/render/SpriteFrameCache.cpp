/*
 * Turns a frame list and its image into named sprite frames that share one texture. The list is
 * read first, because it says whether the image still needs its colour bleed when the texture
 * cache loads it. Frames that fit then enter one map, which lookups read without loading anything.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Far edges may equal the texture's size: on a 100-pixel-wide texture a frame at x 60 may be 40
// wide, but not 41.
bool fitsInTexture(const Rect& rect, const Texture& texture) {
  return rect.minX() >= 0.0f && rect.minY() >= 0.0f &&
         rect.maxX() <= static_cast<float>(texture.getPixelsWide()) &&
         rect.maxY() <= static_cast<float>(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
  static SpriteFrameCache cache;
  return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  const FileUtils& files = FileUtils::instance();
  const std::string fullPath = files.fullPathForFilename(plist);
  if (fullPath.empty()) {
    std::fprintf(stderr, "render: frame list '%s' not found\n", plist.c_str());
    return false;
  }
  const auto text = files.readFile(fullPath);
  if (!text) return false;
  const auto sheet = readSpriteSheet(*text, plist);
  if (!sheet) return false;
  Texture* texture = TextureCache::instance().addImage(
      textureFile, sheet->edgesBled ? EdgeBleed::AlreadyDone : EdgeBleed::Needed);
  if (texture == nullptr) return false;
  // Nothing has been added before this loop, so an earlier failure leaves the map as it was; from
  // here a bad frame costs only itself.
  for (const SheetFrame& listed : sheet->frames) {
    if (!fitsInTexture(listed.rect, *texture)) {
      std::fprintf(stderr, "render: %s: frame '%s' lies outside '%s'; left out\n", plist.c_str(),
                   listed.name.c_str(), textureFile.c_str());
      continue;
    }
    addSpriteFrame(
        SpriteFrame::create(texture, listed.rect, listed.offset, listed.sourceSize, listed.capInsets),
        listed.name);
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  frames_.insert_or_assign(name, RefPtr<SpriteFrame>(frame));
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  const auto found = frames_.find(name);
  // The pointer is borrowed: a caller that keeps it past a replacement or removal of the name must
  // retain it.
  return found != frames_.end() ? found->second.get() : nullptr;
}

void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
}

}  // namespace engine
