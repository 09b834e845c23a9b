#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

/// Textures by file name, loaded once and kept until `removeAllTextures`.
class TextureCache {
public:
  static TextureCache& instance();

  /// The texture of image file `name` (found through FileUtils), loaded on
  /// first request. nullptr, with one "render:" message, when it is missing or
  /// unreadable; a later request tries again. `bleed` applies to a texture
  /// loaded now.
  Texture* addImage(const std::string& name, EdgeBleed bleed = EdgeBleed::Needed);
  /// The texture loaded as `name`, or nullptr.
  [[nodiscard]] Texture* getTextureForKey(const std::string& name) const;
  void removeAllTextures();

private:
  std::unordered_map<std::string, RefPtr<Texture>> textures_;  // by file name as asked for
};

}  // namespace engine
