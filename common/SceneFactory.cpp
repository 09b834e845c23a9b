/*
 * Holds both creators as file-local function pointers that stay null until registerScenes runs, so
 * a scene requested earlier comes back as nullptr.
 */
#include "common/SceneFactory.h"

namespace {

SceneFactory::Creator gameCreator = nullptr;
SceneFactory::Creator titleCreator = nullptr;

}  // namespace

void SceneFactory::registerScenes(Creator gameScene, Creator titleScene) {
  gameCreator = gameScene;
  titleCreator = titleScene;
}

engine::Scene* SceneFactory::createGameScene() {
  return gameCreator != nullptr ? gameCreator() : nullptr;
}

engine::Scene* SceneFactory::createTitleScene() {
  return titleCreator != nullptr ? titleCreator() : nullptr;
}
