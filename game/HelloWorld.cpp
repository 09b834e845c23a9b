#include "game/HelloWorld.h"

// The game scene is built in its own units later; until then there is none to
// start, and the title scene stays where it is.
engine::Scene* HelloWorld::createScene() {
  return nullptr;
}
