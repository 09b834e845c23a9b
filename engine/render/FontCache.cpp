/*
 * Opens fonts on first request and keeps them under name, pixel size and outline width, so a
 * repeated request gets the same pointer until removeAllFonts closes it. The font library starts
 * with the first open.
 */
#include "engine/render/FontCache.h"

#include <SDL2/SDL_ttf.h>

#include <cstdio>

#include "engine/platform/FileUtils.h"

namespace engine {

FontCache& FontCache::instance() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  // Fonts must be closed while the library is still running, so this comes before TTF_Quit.
  removeAllFonts();
  if (TTF_WasInit() != 0) TTF_Quit();
}

TTF_Font* FontCache::getFont(const std::string& name, int pixelSize, int outlinePixels) {
  const auto key = std::make_tuple(name, pixelSize, outlinePixels);
  const auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  TTF_Font* font = openFont(name, pixelSize);
  // The outline is state of the font object, so each width needs its own instance.
  if (font != nullptr && outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
  // A failed open is stored too, so later requests return nullptr without trying the disk again.
  fonts_.emplace(key, font);
  return font;
}

void FontCache::removeAllFonts() {
  for (const auto& [key, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  fonts_.clear();
}

TTF_Font* FontCache::openFont(const std::string& name, int pixelSize) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    std::fprintf(stderr, "render: cannot start the font library: %s\n", TTF_GetError());
    return nullptr;
  }
  const std::string fullPath = FileUtils::instance().fullPathForFilename(name);
  if (fullPath.empty()) {
    if (reportedMissing_.insert(name).second)
      std::fprintf(stderr, "render: font '%s' not found\n", name.c_str());
    return nullptr;
  }
  TTF_Font* font = pixelSize > 0 ? TTF_OpenFont(fullPath.c_str(), pixelSize) : nullptr;
  if (font == nullptr) {
    std::fprintf(stderr, "render: cannot open font '%s' at %d px: %s\n", name.c_str(), pixelSize,
                 TTF_GetError());
  }
  return font;
}

}  // namespace engine
