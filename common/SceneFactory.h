#pragma once

namespace engine {
class Scene;
}

// The seam between the two scenes: the level grid (menu/) starts the game
// scene and the game scene (game/) goes back to the title scene, yet neither
// folder includes the other. The program registers both creators at start-up
// (`HelloWorld::createScene` and `TitleMenu::createScene`); a test that needs
// a hand-over registers them itself.
struct SceneFactory {
  /// Makes a new scene: an autoreleased scene, or nullptr when it cannot be built.
  using Creator = engine::Scene* (*)();

  /// Registers the game scene's and the title scene's creators; replaces any
  /// earlier ones. nullptr unregisters.
  static void registerScenes(Creator gameScene, Creator titleScene);

  /// A new game scene, or nullptr when none can be built or none is registered.
  [[nodiscard]] static engine::Scene* createGameScene();
  /// A new title scene, or nullptr when none can be built or none is registered.
  [[nodiscard]] static engine::Scene* createTitleScene();
};
