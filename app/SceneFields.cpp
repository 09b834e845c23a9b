/*
 * Keeps one table of field writers by scene name, which registration fills and each write looks
 * up, and writes the shared options object.
 */
#include "app/SceneFields.h"

#include <map>

#include "app/JsonWriter.h"
#include "common/PlayerOptions.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

// Built on first call, so registering during static initialisation works in any order.
std::map<std::string, SceneFieldWriter>& writers() {
  static std::map<std::string, SceneFieldWriter> byName;
  return byName;
}

}  // namespace

void registerSceneFields(const std::string& sceneName, SceneFieldWriter writer) {
  writers()[sceneName] = std::move(writer);
}

void writeSceneFields(const engine::Scene& scene, JsonWriter& json) {
  const auto found = writers().find(scene.getName());
  // An empty writer can be registered; calling it would throw std::bad_function_call.
  if (found != writers().end() && found->second) found->second(scene, json);
}

void writeOptionsField(JsonWriter& json) {
  const PlayerOptions& options = PlayerOptions::current();
  json.key("options").beginObject();
  json.field("colourPatterns", options.colourPatterns());
  json.field("reducedMotion", options.reducedMotion());
  json.endObject();
}

}  // namespace app
