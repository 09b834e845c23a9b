#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace app {

class JsonWriter;

/// Writes a scene's own fields of the driver's `state` line, after "scene",
/// "frame" and "time". Field names are stable once published: add, do not
/// rename.
using SceneFieldWriter = std::function<void(const engine::Scene& scene, JsonWriter& json)>;

/// Registers `writer` for scenes named `sceneName` (the name a scene's
/// factory gives it with `Node::setName`, which is also the state line's
/// "scene"); replaces an earlier writer of that name.
void registerSceneFields(const std::string& sceneName, SceneFieldWriter writer);
/// Writes `scene`'s fields through the writer of its name; nothing when it
/// has none.
void writeSceneFields(const engine::Scene& scene, JsonWriter& json);

/// The field both scenes write: "options": {"colourPatterns", "reducedMotion"},
/// the player's comfort options as they stand.
void writeOptionsField(JsonWriter& json);

}  // namespace app
