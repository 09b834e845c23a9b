#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

/// Sprite frames by name, added a sheet at a time.
class SpriteFrameCache {
public:
  static SpriteFrameCache& instance();

  /// Adds the frames listed in `plist` (a frame list, found through
  /// FileUtils) as pieces of the texture `textureFile` (through the texture
  /// cache). A frame of an existing name replaces it; frames that do not fit
  /// in the texture are left out with one "render:" message. False, with a
  /// message, when the list or the texture cannot be read.
  [[nodiscard]] bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  /// Adds or replaces one frame (retained).
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  /// The frame called `name`, or nullptr.
  [[nodiscard]] SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrames();

private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
