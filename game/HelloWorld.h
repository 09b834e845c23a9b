#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The game scene's layer.
///
/// For now only its factory exists, and it is the one seam through which the
/// rest of the game reaches the game scene: the level grid calls
/// `HelloWorld::createScene` to start a map and goes on without a scene
/// change while it answers null.
class HelloWorld : public engine::Layer {
public:
  /// A new game scene for the map selected in the level database;
  /// autoreleased, or null when it cannot be built (always, until the game
  /// scene is built).
  static engine::Scene* createScene();
};
